// What a tool prints, in the vendor's manner: "Info:", "Warning:" and "Error:" lines ended by CR LF,
// sub-messages indented by four blanks, a progress line rewritten in place with carriage returns, and the
// banner and closing summary every tool run starts and ends with. The console counts the warnings and
// errors it printed, for the closing line.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vendorsim {

class Console {
public:
    explicit Console(std::FILE* out = stdout) : out_(out) {}

    void info(std::string_view text, int indent = 0);
    void warning(std::string_view text, int indent = 0);
    void error(std::string_view text, int indent = 0);
    // A line that is neither (echoed script output, for example).
    void plain(std::string_view text);

    // "caption: 0%" ... "caption: 100%", each rewriting the previous one; ends with CR LF.
    void progress(std::string_view caption, int steps = 4);

    // The opening lines of a run: the tool's title, the version line and the command.
    void banner(std::string_view title, std::string_view version_line, std::string_view command);
    // The closing lines; answers the exit status (0 without errors, 3 with).
    int finish(std::string_view title);

    int errors() const { return errors_; }
    // Every message line printed so far, without line ends: a report's messages section.
    const std::vector<std::string>& messages() const { return messages_; }
    int warnings() const { return warnings_; }

private:
    void line(std::string_view kind, std::string_view text, int indent);

    std::FILE* out_;
    int errors_ = 0;
    int warnings_ = 0;
    std::vector<std::string> messages_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// Today's date and time as the tools write it: "Sun Dec 13 00:15:02 2026".
std::string timestamp_now();

} // namespace vendorsim
