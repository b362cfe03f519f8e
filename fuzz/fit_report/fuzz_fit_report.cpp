// Fuzzes the fitter report's resource summary with arbitrary report texts. Every item it finds must
// come from the table and carry the report's name.
#include "flow/fit_resource_summary.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const tarsen::TSummaryItem& item : tarsen::FitResourceSummary(text, "design.fit.rpt"))
        if (item.File != "design.fit.rpt" || item.Section != tarsen::kResourceSummarySection) abort();
    return 0;
}
