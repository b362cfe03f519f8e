/*
 * Tracks one percent display at a time and tells an optional callback only when the whole percent
 * changes, so a step per byte stays cheap. begin ends any display still running, sets the steps to
 * zero and draws at 0%. step compares the count with next_redraw_ and calls redraw only when that
 * count is reached. end records the finished state and draws one last time, and the exported C
 * functions forward to the single instance.
 */
#include "hostkit/percent_progress.h"

#include "hostkit/journal.h"
#include "platform/bstr.h"

namespace hostkit {

int ProgressState::percent() const {
    if (total <= 0) return 100;
    if (steps >= total) return 100;
    // Integer percent, rounded down: 45 of 100 steps gives 45, and 1 of 3 gives 33.
    return static_cast<int>(steps * 100 / total);
}

PercentProgress& PercentProgress::instance() {
    static PercentProgress progress;
    return progress;
}

void PercentProgress::begin(const std::string& caption, int32_t total) {
    if (state_.running) end(); // a display begun over another ends the first
    state_ = ProgressState{caption, total, 0, true};
    ++begun_;
    Journal::instance().record("progress", "begin \"" + caption + "\" total " + std::to_string(total));
    next_redraw_ = 0;
    redraw();
}

void PercentProgress::redraw() {
    // The next step count that reaches a new whole percent.
    const int p = state_.percent();
    // The smallest step count whose percent exceeds p, a ceiling of (p+1)*total/100. With total 3
    // and p 33 it is (34*3+99)/100 = 2, and step 2 shows 66. When the display is done or has no
    // total, it is INT64_MAX, so step never redraws again.
    next_redraw_ = p >= 100 || state_.total <= 0 ? INT64_MAX : (int64_t(p + 1) * state_.total + 99) / 100;
    if (display_) display_(state_);
}

void PercentProgress::end() {
    // Ending twice, or with nothing begun, does nothing and records nothing.
    if (!state_.running) return;
    state_.running = false;
    next_redraw_ = INT64_MAX;
    Journal::instance().record("progress", "end \"" + state_.caption + "\" steps " +
                                               std::to_string(state_.steps) + " of " +
                                               std::to_string(state_.total));
    finished_.push_back(state_);
    if (display_) display_(state_);
}

void PercentProgress::reset() {
    state_ = {};
    next_redraw_ = INT64_MAX;
    finished_.clear();
    begun_ = 0;
    display_ = nullptr;
}

std::string render_progress_bar(const ProgressState& state, int width) {
    const int p = state.percent();
    // With width 40 at 45%, 18 characters are filled.
    const int filled = width * p / 100;
    std::string bar = state.caption + " [";
    bar.append(size_t(filled), '#');
    bar.append(size_t(width - filled), '.');
    bar += "] ";
    const std::string number = std::to_string(p);
    // Pads the number to three characters so that 5% and 100% line up; percent never exceeds 100,
    // so the padding count never goes below zero.
    bar.append(3 - number.size(), ' ');
    return bar + number + "%";
}

} // namespace hostkit

extern "C" {

__attribute__((visibility("default"))) void PercentProgress_Begin(const char16_t* caption, int32_t total) {
    // A null caption becomes an empty one.
    hostkit::PercentProgress::instance().begin(caption ? com::Utf16ToUtf8(caption) : std::string(), total);
}

__attribute__((visibility("default"))) void PercentProgress_Step() {
    // Called once per byte of a download: the display is looked up once.
    static hostkit::PercentProgress& progress = hostkit::PercentProgress::instance();
    progress.step();
}

__attribute__((visibility("default"))) void PercentProgress_End() {
    hostkit::PercentProgress::instance().end();
}

} // extern "C"
