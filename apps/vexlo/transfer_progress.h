// The bar `vexlo program` draws while the plug-in streams a bitstream, and the clock of that stream.
// The host's progress display is told of every whole percent and of the end; each percent is drawn once
// (100 % too), behind the display's caption, with the time left once the transfer has run long enough to
// tell. The streaming time (from the display's begin to its end) is what the rate is taken over: the
// whole download also holds the fixed waits of reset and start-up, which dominate small files.
#pragma once

#include "hostkit/percent_progress.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace vexlo {

class TransferProgress {
public:
    // Draws on `out` (a terminal) when `draw`; keeps the clock either way.
    explicit TransferProgress(bool draw, std::FILE* out = stderr) : draw_(draw), out_(out) {}

    // The host's display callback.
    void show(const hostkit::ProgressState& state);
    // After the download: ends a bar left open (a transfer cut short).
    void finish();

    // Seconds from the first display's begin to its end; nullopt when no transfer began or ended.
    std::optional<double> streaming_seconds() const;

private:
    using Clock = std::chrono::steady_clock;
    bool draw_;
    std::FILE* out_;
    bool open_ = false; // a bar is on the line
    int drawn_percent_ = -1;
    std::optional<Clock::time_point> begun_, ended_;
};

// "12 s", "2 min 5 s": the time left of a transfer `percent` done after `elapsed` seconds; "" while
// too little has gone by to tell (under two seconds or under 1 %).
std::string time_left_text(double elapsed_seconds, int percent);

} // namespace vexlo
