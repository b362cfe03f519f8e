// The host's percent-progress display: begun with a caption and a total number of steps, advanced one
// step at a time, ended. The host's entry points are looked up when a display begins; without them every
// call does nothing. A step is one indirect call, cheap enough for a per-byte loop.
#pragma once

#include <cstdint>
#include <string>

namespace tarsen {

class TPercentProgress {
public:
    TPercentProgress() = default;
    // Ends a display that is still running, so that an error on the way leaves the host's display usable.
    ~TPercentProgress() { End(); }
    TPercentProgress(const TPercentProgress&) = delete;
    TPercentProgress& operator=(const TPercentProgress&) = delete;

    void Begin(const std::string& Caption, int32_t Total);
    void Step() {
        if (FStep) FStep();
    }
    void End();
    bool Running() const { return FRunning; }

private:
    void (*FStep)() = nullptr;
    void (*FEnd)() = nullptr;
    bool FRunning = false;
};

} // namespace tarsen
