/*
 * Runs the host's progress display. Each Begin ends any running display, looks up the host's entry
 * points again and keeps the step and end functions until End.
 */
#include "host/percent_progress.h"

#include "platform/bstr.h"
#include "platform/host_lookup.h"

#include <utility>

namespace tarsen {

void TPercentProgress::Begin(const std::string& Caption, int32_t Total) {
    End();
    using BeginEntry = void(const char16_t* caption, int32_t total);
    auto begin =
        platform::FindHostFunction<BeginEntry>(platform::kProgressModule, platform::kProgressBeginEntry);
    // Without the begin entry nothing starts. FStep stays null, so Step does nothing.
    if (!begin) return;
    FStep = platform::FindHostFunction<void()>(platform::kProgressModule, platform::kProgressStepEntry);
    FEnd = platform::FindHostFunction<void()>(platform::kProgressModule, platform::kProgressEndEntry);
    const std::u16string caption = com::Utf8ToUtf16(Caption);
    begin(caption.c_str(), Total);
    FRunning = true;
}

void TPercentProgress::End() {
    if (!FRunning) return;
    FRunning = false;
    FStep = nullptr;
    // FEnd is cleared before it is called, so the host's end runs at most once per Begin.
    if (auto end = std::exchange(FEnd, nullptr)) end();
}

} // namespace tarsen
