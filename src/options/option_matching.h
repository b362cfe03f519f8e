// Whether an option applies to a device and a tool version. The device's family, base name, package and
// speed grade come from the host's device manager; without a manager, or for a device it does not know,
// only the tool version filters.
#pragma once

#include "options/option_text.h"

#include <string>

namespace tarsen {

class TFPGAOption_Abstract;

// What the host's device manager knows of a device (Known false: nothing).
struct TDeviceFacts {
    bool Known = false;
    std::string Family, BaseName, Package, SpeedGrade;
};

// Asks the host's device manager ("GetDeviceManager", device information by name 7B0C2).
TDeviceFacts LookupDeviceFacts(const std::string& ADevice);

// One value against a condition list: empty passes; the first entry naming the value (without regard
// to case) decides, a plain entry passing and a "!" entry failing; when none names it, the value passes
// only if every entry is a "!" entry.
bool ConditionListPasses(const std::string& value, const TStringList& list);
// A tool version against a version list: empty passes; "!" + version fails, an entry equal to the
// version passes; otherwise it passes exactly when the list holds a "!" anywhere.
bool ToolListPasses(const std::string& version, const TStringList& list);

bool DeviceConditionsPass(const TDeviceFacts& device, const TStringList& families, const TStringList& bases,
                          const TStringList& packages, const TStringList& speedGrades);

bool OptionMatches(const TDeviceFacts& device, const std::string& ATool, const TFPGAOption_Abstract& option);
bool OptionMatches(const std::string& ADevice, const std::string& ATool, const TFPGAOption_Abstract& option);

} // namespace tarsen
