// Fuzzes both timing readers with arbitrary report texts. The first byte chooses the reader and the
// tool version (two-column TimeQuest tables up to 7.2); the rest is the report.
#include "flow/timing_summary.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const tarsen::TTimingReader reader =
        data[0] & 1 ? tarsen::eTimingReader_TimeQuest : tarsen::eTimingReader_Classic;
    const double version = data[0] & 2 ? 7.2 : 10.1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const tarsen::TSummaryItems items = tarsen::TimingSummary(text, reader, version, "design.sta.rpt");
    // Something is always said: a measurement or "No timing constraints.".
    if (items.empty()) abort();
    for (const tarsen::TSummaryItem& item : items)
        if (item.Section != tarsen::kTimingSummarySection) abort();
    return 0;
}
