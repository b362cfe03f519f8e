/*
 * Prints the flow's summary items either as a JSON array written piece by piece, or as text with a
 * heading line over each run of items that share a section and a source file.
 */
#include "summary_output.h"

#include "output.h"

#include <fmt/core.h>

namespace vexlo {

void print_summary(const std::vector<hostkit::SummaryItem>& items, bool json) {
    if (json) {
        fmt::print("[");
        for (size_t i = 0; i < items.size(); ++i)
            fmt::print("{}{{\"section\": {}, \"name\": {}, \"value\": {}, \"file\": {}}}", i ? ",\n " : "\n ",
                       json_escape(items[i].section), json_escape(items[i].item), json_escape(items[i].value),
                       json_escape(items[i].source));
        // An empty list prints "[]"; otherwise the closing bracket goes on a line of its own.
        fmt::print("{}]\n", items.empty() ? "" : "\n");
        return;
    }
    const std::string* section = nullptr;
    const std::string* source = nullptr;
    for (const hostkit::SummaryItem& item : items) {
        // A pair seen earlier but not just before gets a heading again.
        if (!section || *section != item.section || *source != item.source) {
            fmt::print("{} ({})\n", item.section, item.source);
            section = &item.section;
            source = &item.source;
        }
        fmt::print("  \"{}\" = \"{}\"\n", item.item, item.value);
    }
}

} // namespace vexlo
