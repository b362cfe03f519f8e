// The host's percent-progress display, reached by the plug-in through the exported entry points
// PercentProgress_Begin (caption, total), PercentProgress_Step and PercentProgress_End. Each display is
// recorded in the journal (its begin, and its end with the steps taken); a display callback, which
// `vexlo` uses to draw a terminal bar, is told at the begin, at each new whole percent and at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hostkit {

struct ProgressState {
    std::string caption;
    int32_t total = 0;
    int64_t steps = 0;
    bool running = false;
    // 0..100; 100 when there is nothing to do.
    int percent() const;
};

class PercentProgress {
public:
    static PercentProgress& instance();

    void begin(const std::string& caption, int32_t total);
    void step() {
        if (++state_.steps >= next_redraw_) redraw();
    }
    void end();

    const ProgressState& state() const { return state_; }
    // Every display that ended, in order.
    const std::vector<ProgressState>& finished() const { return finished_; }
    // Displays begun so far (including one still running).
    int begun() const { return begun_; }

    using Display = std::function<void(const ProgressState&)>;
    void set_display(Display display) { display_ = std::move(display); }

    // No display running, none recorded, no callback.
    void reset();

private:
    void redraw();
    ProgressState state_;
    int64_t next_redraw_ = INT64_MAX;
    std::vector<ProgressState> finished_;
    int begun_ = 0;
    Display display_;
};

// "caption [#########.........]  45%", the bar `width` characters wide.
std::string render_progress_bar(const ProgressState& state, int width = 40);

} // namespace hostkit
