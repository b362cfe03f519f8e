/*
 * Parses the plug-in's pin and label texts into sets and maps, and keeps a view's marks for each
 * pin. highlight, show_only, select and rename each replace their whole state with a fresh parse
 * rather than merging into it. click edits the selection one pin at a time.
 */
#include "hostkit/kicad/pin_marks.h"

namespace hostkit::kicad {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Calls each for every piece between separators, empty pieces included: "A1,,B2" gives "A1", "",
// "B2". A trailing separator yields no empty piece, because the loop stops once the list is empty.
// An empty list calls nothing.
template <typename Each> void split(std::string_view list, char separator, Each each) {
    while (!list.empty()) {
        const size_t end = list.find(separator);
        each(list.substr(0, end));
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
}

} // namespace

std::set<std::string> parse_pin_list(std::string_view list) {
    std::set<std::string> pins;
    split(list, ',', [&](std::string_view pin) {
        pin = trimmed(pin);
        // The set drops duplicates and orders pins by string comparison, so "A10" sorts before
        // "A2".
        if (!pin.empty()) pins.emplace(pin);
    });
    return pins;
}

std::map<std::string, std::string> parse_label_list(std::string_view list) {
    std::map<std::string, std::string> labels;
    split(list, '|', [&](std::string_view entry) {
        const size_t equals = entry.find('=');
        if (equals == std::string_view::npos) return; // not a pin=label entry
        const std::string_view pin = trimmed(entry.substr(0, equals));
        // A later entry for the same pin overwrites an earlier one. "B2= " stores an empty label
        // here, which rename then removes.
        if (!pin.empty()) labels[std::string(pin)] = std::string(trimmed(entry.substr(equals + 1)));
    });
    return labels;
}

std::string pin_list_text(const std::set<std::string>& pins) {
    std::string text;
    for (const std::string& pin : pins)
        text += (text.empty() ? "" : ",") + pin;
    return text;
}

void PinMarks::highlight(std::string_view list, uint32_t colour) {
    highlighted_ = parse_pin_list(list);
    colour_ = colour;
}

void PinMarks::show_only(std::string_view list) {
    shown_only_ = parse_pin_list(list);
}

void PinMarks::rename(std::string_view labels) {
    labels_ = parse_label_list(labels);
    std::erase_if(labels_, [](const auto& entry) { return entry.second.empty(); });
}

std::string PinMarks::label(const std::string& pin) const {
    const auto found = labels_.find(pin);
    return found == labels_.end() ? "" : found->second;
}

void PinMarks::click(const std::string& pin, bool add) {
    if (!add) {
        selected_.clear();
        if (!pin.empty()) selected_.insert(pin);
        return;
    }
    if (pin.empty()) return;
    // erase returns 0 when the pin was not selected, so the pin is inserted; otherwise the erase
    // alone deselects it.
    if (!selected_.erase(pin)) selected_.insert(pin);
}

} // namespace hostkit::kicad
