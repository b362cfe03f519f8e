/*
 * Records every line written to the workspace's output view with its two flags, copies each text
 * into the journal, and keeps the view number, which clear returns to its default.
 */
#include "hostkit/output.h"

#include "hostkit/journal.h"

namespace hostkit {

void OutputView::write_line(const std::string& text, bool first_flag, bool second_flag) {
    lines_.push_back({text, first_flag, second_flag});
    Journal::instance().record("output", text);
}

std::vector<std::string> OutputView::texts() const {
    std::vector<std::string> out;
    for (const OutputLine& line : lines_)
        out.push_back(line.text);
    return out;
}

std::string OutputView::print() const {
    std::string out;
    for (const OutputLine& line : lines_)
        out += line.text + "\n";
    return out;
}

void OutputView::clear() {
    lines_.clear();
    // Clearing also puts the view number back to kDefaultViewNumber (3).
    view_number_ = kDefaultViewNumber;
}

} // namespace hostkit
