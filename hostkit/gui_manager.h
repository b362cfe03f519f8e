// The host's GUI manager (client member 1EA): the panels of the main window and its status bar.
// Records panel visibility and every status-bar text; everything prints.
#pragma once

#include "hostkit/host_object.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hostkit {

struct StatusText {
    int32_t panel = 0;
    std::string text;
};

class GuiManager : public TableObject<GuiManager> {
public:
    // The host's one GUI manager; lives as long as the process.
    static GuiManager& instance();
    static const com::DispatchTable<GuiManager>& members();

    void show_panel(std::string panel_name, bool visible);     // A7
    void set_status_bar_text(int32_t panel, std::string text); // AA
    // A8 (our choice): the size a panel asks for; the windows use it when they show the panel.
    void set_panel_size(std::string panel_name, int32_t width, int32_t height);
    std::pair<int32_t, int32_t> panel_size(const std::string& panel_name) const;
    // Called when a panel is shown or hidden, for the windows to place it (none without windows).
    std::function<void(const std::string& panel_name, bool visible)> on_show_panel;

    // The text a status-bar panel shows now; "" when never set.
    std::string status_bar_text(int32_t panel) const;
    // Every status-bar text set, in order.
    const std::vector<StatusText>& status_history() const { return status_history_; }
    // Whether a panel was last shown (false when never shown).
    bool panel_visible(const std::string& panel_name) const;
    std::string print() const;
    void reset();

private:
    GuiManager() : TableObject("GuiManager") {}
    std::map<int32_t, std::string> status_;
    std::vector<StatusText> status_history_;
    std::map<std::string, bool> panels_;
    std::map<std::string, std::pair<int32_t, int32_t>> sizes_;
};

} // namespace hostkit
