/*
 * Console writes tool messages to out_ as "Kind: text" lines ending in CRLF, keeps each one in
 * messages_, and counts warnings and errors. Every write is flushed at once. banner opens a run
 * and finish closes it: finish turns the counts into the closing line and the exit status.
 */
#include "vendorsim/console.h"

#include <ctime>
#include <fmt/format.h>

namespace vendorsim {

void Console::line(std::string_view kind, std::string_view text, int indent) {
    // Pads an empty string to indent * 4 characters, so indent 1 gives "    Info: ...".
    messages_.push_back(fmt::format("{:{}}{}: {}", "", indent * 4, kind, text));
    fmt::print(out_, "{}\r\n", messages_.back());
    std::fflush(out_);
}

void Console::info(std::string_view text, int indent) {
    line("Info", text, indent);
}

void Console::warning(std::string_view text, int indent) {
    ++warnings_;
    line("Warning", text, indent);
}

void Console::error(std::string_view text, int indent) {
    ++errors_;
    line("Error", text, indent);
}

// Neither recorded in messages_ nor counted.
void Console::plain(std::string_view text) {
    fmt::print(out_, "{}\r\n", text);
    std::fflush(out_);
}

// Prints steps + 1 percentages on one line, each overwriting the last through "\r": steps 4 gives
// 0, 25, 50, 75, 100. steps must be above 0 to avoid dividing by zero.
void Console::progress(std::string_view caption, int steps) {
    for (int i = 0; i <= steps; ++i) {
        fmt::print(out_, "{}: {}%\r", caption, i * 100 / steps);
        std::fflush(out_);
    }
    fmt::print(out_, "\n");
    std::fflush(out_);
}

void Console::banner(std::string_view title, std::string_view version_line, std::string_view command) {
    info("*******************************************************************");
    info(fmt::format("Running {}", title));
    info(version_line, 1);
    info(fmt::format("Processing started: {}", timestamp_now()), 1);
    info(fmt::format("Command: {}", command));
}

// Elapsed time is measured from started_ and truncated to whole seconds. The function returns 3
// when any error was reported, else 0.
int Console::finish(std::string_view title) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_).count();
    const std::string counts = fmt::format("{} error{}, {} warning{}", errors_, errors_ == 1 ? "" : "s",
                                           warnings_, warnings_ == 1 ? "" : "s");
    if (errors_ > 0) {
        // The closing error line is not an error of its own.
        line("Error", fmt::format("{} was unsuccessful. {}", title, counts), 0);
    } else {
        info(fmt::format("{} was successful. {}", title, counts));
    }
    info(fmt::format("Processing ended: {}", timestamp_now()), 1);
    // Example: 3725 seconds prints as 01:02:05.
    info(fmt::format("Elapsed time: {:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60), 1);
    return errors_ > 0 ? 3 : 0;
}

std::string timestamp_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return text;
}

} // namespace vendorsim
