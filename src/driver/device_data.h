// TDeviceData: the table-driven driver of the Arria II GX family. Answers catalog, pin, I/O-standard and
// boundary-scan questions from the family's tables, indexed by the device kind it is bound to for life.
#pragma once

#include "driver/tarsen_driver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarsen {

// Index 0 to 155 of a variant of the family.
using TDeviceKind = int32_t;
constexpr int32_t kDeviceKindCount = 156;

class TDeviceData : public TTarsenDriver {
public:
    TDeviceData(TDeviceKind kind, const std::string& coreExt);

    TDeviceKind Kind() const { return FKind; }

    std::string GetDeviceDescription() override;
    std::string GetFamilyName() override;
    std::string GetFamilyDescription() override;
    std::string GetLibraryName() override;
    int32_t GetInstructionLength() override;
    bool GetTerminationSupport() override;
    int32_t GetConfigMemorySize() override;

protected:
    bool SupportsCPLD() override;
    bool SupportsFPGA() override;
    bool SupportsPROM() override;

private:
    const TDeviceKind FKind;
};

} // namespace tarsen
