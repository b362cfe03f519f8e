// The workspace's output view: the plain lines written to it, with the two flags of each write, and the
// view's number (which message details name as "ShowInOutput=<number>").
#pragma once

#include <string>
#include <vector>

namespace hostkit {

struct OutputLine {
    std::string text;
    bool first_flag = false;
    bool second_flag = false;
};

class OutputView {
public:
    void write_line(const std::string& text, bool first_flag, bool second_flag);

    const std::vector<OutputLine>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    int32_t view_number() const { return view_number_; }
    void set_view_number(int32_t number) { view_number_ = number; }
    std::string print() const;
    void clear();

private:
    std::vector<OutputLine> lines_;
    int32_t view_number_ = kDefaultViewNumber;

public:
    static constexpr int32_t kDefaultViewNumber = 3;
};

} // namespace hostkit
