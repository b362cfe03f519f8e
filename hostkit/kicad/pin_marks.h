// What a symbol or footprint view shows of each pin beyond the drawing: highlighted (with a colour),
// hidden when only some pins are shown, selected, relabelled. Fed with the texts the plug-in passes:
// pin lists "A1,B2" (a leading or doubled "," is no pin) and label lists "A1=led0|B2= " (a blank label
// clears the label). The views apply these rules; tests call them without a window.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace hostkit::kicad {

std::set<std::string> parse_pin_list(std::string_view list);
std::map<std::string, std::string> parse_label_list(std::string_view list);
// "A1,B2" in the order of the set; "" for none.
std::string pin_list_text(const std::set<std::string>& pins);

class PinMarks {
public:
    // Replaces the highlighted pins; `colour` is 0x00BBGGRR as the host's colours are (255 = red).
    void highlight(std::string_view list, uint32_t colour);
    void show_only(std::string_view list);
    void show_all() { shown_only_.reset(); }
    // Replaces the selection; an empty list clears it.
    void select(std::string_view list) { selected_ = parse_pin_list(list); }
    // Replaces every label: the list names each labelled pin.
    void rename(std::string_view labels);

    bool visible(const std::string& pin) const { return !shown_only_ || shown_only_->count(pin) > 0; }
    bool highlighted(const std::string& pin) const { return highlighted_.count(pin) > 0; }
    bool selected(const std::string& pin) const { return selected_.count(pin) > 0; }
    // The label shown instead of nothing beside the pin; "" for none.
    std::string label(const std::string& pin) const;
    uint32_t highlight_colour() const { return colour_; }
    const std::set<std::string>& selection() const { return selected_; }

    // A person's click on a pin: alone, it becomes the selection; with `add` it toggles in the selection.
    // A click beside every pin (empty `pin`) without `add` clears the selection.
    void click(const std::string& pin, bool add);

private:
    std::set<std::string> highlighted_;
    uint32_t colour_ = 255;
    std::optional<std::set<std::string>> shown_only_;
    std::set<std::string> selected_;
    std::map<std::string, std::string> labels_;
};

} // namespace hostkit::kicad
