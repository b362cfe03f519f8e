/*
 * Decides whether an option applies to a device and a tool version. Device facts come from the
 * host's device manager through dispatch calls. Each of the option's four device condition lists
 * is checked against the matching fact by ConditionListPasses, and the tool list by
 * ToolListPasses. The string form of OptionMatches skips the device lookup when the option has no
 * device conditions.
 */
#include "options/option_matching.h"

#include "host/host_object.h"
#include "options/fpga_option.h"
#include "platform/files.h"
#include "platform/host_lookup.h"

namespace tarsen {

using platform::SameTextIgnoringCase;

namespace {
constexpr com::DISPID kDeviceManager_DeviceByName = 0x7B0C2;
constexpr com::DISPID kDevice_GetFamilyName = 0x7AE56;
constexpr com::DISPID kDevice_GetBaseName = 0x7AE5A;
constexpr com::DISPID kDevice_GetPackageName = 0x7AE61;
constexpr com::DISPID kDevice_GetSpeedGradeName = 0x7AE68;
} // namespace

TDeviceFacts LookupDeviceFacts(const std::string& ADevice) {
    TDeviceFacts facts;
    THostObject manager(
        platform::GetHostObject(platform::kDeviceManagerModule, platform::kDeviceManagerEntry));
    // Without a manager, or for a device it does not find, the facts stay unknown, and
    // DeviceConditionsPass then lets every device condition pass.
    if (!manager.Assigned()) return facts;
    THostObject device(manager.Call<com::DispatchPtr>(kDeviceManager_DeviceByName, ADevice));
    if (!device.Assigned()) return facts;
    facts.Known = true;
    facts.Family = device.Call<std::string>(kDevice_GetFamilyName);
    facts.BaseName = device.Call<std::string>(kDevice_GetBaseName);
    facts.Package = device.Call<std::string>(kDevice_GetPackageName);
    facts.SpeedGrade = device.Call<std::string>(kDevice_GetSpeedGradeName);
    return facts;
}

bool ConditionListPasses(const std::string& value, const TStringList& list) {
    if (list.empty()) return true;
    bool allExcluding = true;
    for (const std::string& entry : list) {
        // Examples: for {"!A", "!B"} the value "C" passes because every entry excludes; for {"A",
        // "!B"} "C" fails; for {"!c"} the value "C" fails at once, the case being ignored.
        const bool excluding = !entry.empty() && entry[0] == '!';
        const std::string name = excluding ? entry.substr(1) : entry;
        if (SameTextIgnoringCase(name, value)) return !excluding;
        allExcluding = allExcluding && excluding;
    }
    return allExcluding;
}

bool ToolListPasses(const std::string& version, const TStringList& list) {
    if (list.empty()) return true;
    // A "!" anywhere in any entry, not only at its start, makes an unnamed version pass. For
    // example, {"!9.1"} lets "10.2" pass, while {"9.1"} makes it fail.
    bool pass = false;
    for (const std::string& entry : list)
        if (entry.find('!') != std::string::npos) pass = true;
    for (const std::string& entry : list)
        if (SameTextIgnoringCase(entry, "!" + version)) return false;
    for (const std::string& entry : list)
        if (SameTextIgnoringCase(entry, version)) return true;
    return pass;
}

bool DeviceConditionsPass(const TDeviceFacts& device, const TStringList& families, const TStringList& bases,
                          const TStringList& packages, const TStringList& speedGrades) {
    if (!device.Known) return true;
    return ConditionListPasses(device.Family, families) && ConditionListPasses(device.BaseName, bases) &&
           ConditionListPasses(device.Package, packages) &&
           ConditionListPasses(device.SpeedGrade, speedGrades);
}

bool OptionMatches(const TDeviceFacts& device, const std::string& ATool, const TFPGAOption_Abstract& option) {
    return DeviceConditionsPass(device, option.ValidFamilies, option.ValidBaseDevices, option.ValidPackages,
                                option.ValidSpeedGrades) &&
           ToolListPasses(ATool, option.ValidTools);
}

bool OptionMatches(const std::string& ADevice, const std::string& ATool, const TFPGAOption_Abstract& option) {
    // The device is looked up only when some device condition can fail.
    const bool deviceFree = option.ValidFamilies.empty() && option.ValidBaseDevices.empty() &&
                            option.ValidPackages.empty() && option.ValidSpeedGrades.empty();
    return OptionMatches(deviceFree ? TDeviceFacts() : LookupDeviceFacts(ADevice), ATool, option);
}

} // namespace tarsen
