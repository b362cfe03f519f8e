/*
 * Keeps the streaming clock and draws a one-line bar from the host's display callbacks. show
 * stamps the first running and the first stopped moment, redraws only when the whole percent
 * changes, and ends the line when the display stops. finish ends a bar that was left open.
 */
#include "transfer_progress.h"

#include <cstdio>
#include <fmt/core.h>

namespace vexlo {

void TransferProgress::show(const hostkit::ProgressState& state) {
    const Clock::time_point now = Clock::now();
    // Each stamp is set only once, and the end only after a begin, so later displays never move
    // the clock.
    if (state.running && !begun_) begun_ = now;
    if (!state.running && begun_ && !ended_) ended_ = now;
    if (!draw_) return;
    const int percent = state.percent();
    if (percent != drawn_percent_) {
        const double elapsed = begun_ ? std::chrono::duration<double>(now - *begun_).count() : 0;
        const std::string left = state.running ? time_left_text(elapsed, percent) : "";
        // Padded so a shorter line covers the longer one before it.
        fmt::print(out_, "\r{}{:<16}", hostkit::render_progress_bar(state),
                   left.empty() ? "" : "  " + left + " left");
        drawn_percent_ = percent;
        open_ = true;
    }
    if (!state.running && open_) {
        fmt::print(out_, "\n");
        open_ = false;
        // Reset so that a following display draws its first percent even if it equals the last one
        // drawn.
        drawn_percent_ = -1;
    }
    std::fflush(out_);
}

void TransferProgress::finish() {
    if (draw_ && open_) fmt::print(out_, "\n");
    open_ = false;
}

std::optional<double> TransferProgress::streaming_seconds() const {
    if (!begun_ || !ended_) return std::nullopt;
    return std::chrono::duration<double>(*ended_ - *begun_).count();
}

std::string time_left_text(double elapsed, int percent) {
    if (elapsed < 2 || percent < 1 || percent >= 100) return {};
    // Straight extrapolation: 30 s at 20 % gives 30 * 80 / 20 = 120 s, which prints as "2 min 0
    // s".
    const double left = elapsed * (100 - percent) / percent;
    if (left < 60) return fmt::format("{:.0f} s", left);
    const long whole = static_cast<long>(left + 0.5);
    return fmt::format("{} min {} s", whole / 60, whole % 60);
}

} // namespace vexlo
