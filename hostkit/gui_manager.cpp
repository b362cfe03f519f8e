/*
 * Keeps the host's GUI manager as one object for the whole process. Its dispatch table routes
 * three plug-in calls to setters that record panel visibility, requested panel sizes and
 * status-bar texts. Each setter writes a journal line before it changes its map, so the journal
 * keeps the order of calls. show_panel then passes the change to on_show_panel when the windows
 * have set it. The getters answer from the maps with defaults for unknown keys, and reset empties
 * all four stores but leaves the callback in place.
 */
#include "hostkit/gui_manager.h"

#include "hostkit/journal.h"

#include <stdexcept>

namespace hostkit {

using namespace com;

GuiManager& GuiManager::instance() {
    // Never freed: the plug-in may keep references to it until the process ends.
    static GuiManager* manager = [] {
        auto* m = new GuiManager();
        // This extra reference keeps the count above zero, so a plug-in's balanced AddRef and
        // Release calls can never bring it to zero and delete the shared manager.
        m->AddRef();
        return m;
    }();
    return *manager;
}

const DispatchTable<GuiManager>& GuiManager::members() {
    static const DispatchTable<GuiManager> table = {
        {0xA7, Member<&GuiManager::show_panel>},
        {0xAA, Member<&GuiManager::set_status_bar_text>},
        {0xA8, Member<&GuiManager::set_panel_size>},
    };
    return table;
}

void GuiManager::show_panel(std::string panel_name, bool visible) {
    Journal::instance().record("panel", panel_name + (visible ? " shown" : " hidden"));
    // Only the latest state per name is kept, and hiding stores false rather than erasing, so
    // print still lists a hidden panel.
    panels_[panel_name] = visible;
    if (on_show_panel) on_show_panel(panel_name, visible);
}

void GuiManager::set_panel_size(std::string panel_name, int32_t width, int32_t height) {
    Journal::instance().record("panel",
                               panel_name + " size " + std::to_string(width) + "x" + std::to_string(height));
    // The name is moved only here, after the journal text above has already been built from it.
    sizes_[std::move(panel_name)] = {width, height};
}

std::pair<int32_t, int32_t> GuiManager::panel_size(const std::string& panel_name) const {
    const auto it = sizes_.find(panel_name);
    return it == sizes_.end() ? std::pair<int32_t, int32_t>{0, 0} : it->second;
}

void GuiManager::set_status_bar_text(int32_t panel, std::string text) {
    // A negative panel is rejected before anything is recorded, so neither the journal nor the
    // history holds it.
    if (panel < 0) throw std::out_of_range("status-bar panel " + std::to_string(panel));
    Journal::instance().record("status", "panel " + std::to_string(panel) + ": " + text);
    // The history keeps every repeat for the same panel, while status_ keeps only the last text
    // per panel.
    status_history_.push_back({panel, text});
    status_[panel] = std::move(text);
}

std::string GuiManager::status_bar_text(int32_t panel) const {
    auto it = status_.find(panel);
    return it == status_.end() ? "" : it->second;
}

bool GuiManager::panel_visible(const std::string& panel_name) const {
    auto it = panels_.find(panel_name);
    return it != panels_.end() && it->second;
}

std::string GuiManager::print() const {
    std::string out;
    // std::map iterates in key order, so status lines come sorted by panel number and panel lines
    // by name, not in the order they were set.
    for (const auto& [panel, text] : status_)
        out += "status panel " + std::to_string(panel) + ": " + text + "\n";
    for (const auto& [name, visible] : panels_)
        out += "panel " + name + (visible ? ": shown\n" : ": hidden\n");
    return out;
}

void GuiManager::reset() {
    status_.clear();
    status_history_.clear();
    panels_.clear();
    sizes_.clear();
}

} // namespace hostkit
