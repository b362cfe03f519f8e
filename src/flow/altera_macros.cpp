/*
 * Computes the values of the Altera template macros and substitutes them into text.
 * AlteraMacroValues takes the family and device names from the driver, lets the host's family
 * record replace the family name and supply the three tool flags, then reads the project name and
 * user identifier. ReplaceAlteraMacros applies those values in a fixed table order. Small helpers
 * adjust the device name, the user identifier and the Quartus version text first.
 */
#include "flow/altera_macros.h"

#include "host/device_manager.h"
#include "host/parameter_list.h"
#include "options/option_text.h"
#include "platform/files.h"

#include <cstdlib>

namespace tarsen {

namespace {

// A family parameter when the family has it, else the flag name that the Cyclone families use.
std::string FamilyFlag(const IDeviceFamily& family, const char* parameter, const char* fallback) {
    return family.HasParameter(parameter) ? family.ParameterText(parameter) : fallback;
}

// The leading number of a version text read with "." as decimal separator ("5.1sp1" -> 5.1); false
// when the text does not start with one.
bool LeadingVersionNumber(const std::string& version, double& number) {
    // Only digits and dots are scanned, so "5.1sp1" stops at "s" and strtod sees "5.1". A text
    // such as "." passes the scan but strtod reads nothing, and that case returns false.
    size_t end = 0;
    while (end < version.size() && ((version[end] >= '0' && version[end] <= '9') || version[end] == '.'))
        ++end;
    if (end == 0) return false;
    const std::string digits = version.substr(0, end);
    char* parsed = nullptr;
    number = std::strtod(digits.c_str(), &parsed);
    return parsed != digits.c_str();
}

} // namespace

std::string VendorDeviceName(const std::string& DeviceName) {
    // Only one trailing capital N is removed ("ABC123N" -> "ABC123"), and an empty name is
    // returned unchanged.
    if (!DeviceName.empty() && DeviceName.back() == 'N') return DeviceName.substr(0, DeviceName.size() - 1);
    return DeviceName;
}

std::string VendorUserID(const std::string& UserIdText) {
    std::string id = UserIdText;
    // The order matters. "$0x1F" loses both prefixes and gives "1F", but "0x$1F" loses only "0x".
    // The prefix tests are case-sensitive, so "0X1F" is kept as it is.
    if (id.rfind("$", 0) == 0) id.erase(0, 1);
    if (id.rfind("0x", 0) == 0) id.erase(0, 2);
    return id;
}

std::string AddTimeQuestFileMacro(const std::string& QuartusVersion) {
    double number = 0;
    // An empty or unreadable version gives "", which leaves the TimeQuest line active. "5.1" and
    // "4.2" give "#", and "6.0" gives "".
    if (QuartusVersion.empty() || !LeadingVersionNumber(QuartusVersion, number)) return "";
    return number <= 5.1 ? "#" : "";
}

TAlteraMacroValues AlteraMacroValues(const ITarsenDriver& Driver, const IProject& Project, bool PLDFlow,
                                     const std::string& QuartusVersion) {
    TAlteraMacroValues values;
    // Without a driver the family and device names stay empty.
    if (Driver.Assigned()) {
        values.DeviceFamilyName = Driver.GetFamilyName();
        values.DeviceName = VendorDeviceName(Driver.GetDeviceName());
    }
    const IDeviceFamily family = HostDeviceFamily(values.DeviceFamilyName);
    if (family.Assigned()) {
        // When the record exists, the vendor's spelling replaces the driver's family name, so the
        // family macro always reads the record's text.
        values.DeviceFamilyName = family.ParameterText("NameUsedByVendor");
        values.OptimizationFlag = FamilyFlag(family, "OptimizationFlag", "cyclone_optimization_technique");
        values.ConfigSchemeFlag =
            FamilyFlag(family, "ConfigurationSchemeFlag", "cyclone_configuration_scheme");
        values.ConfigDeviceFlag =
            FamilyFlag(family, "ConfigurationDeviceFlag", "cyclone_configuration_device");
    }
    if (Project.Assigned()) {
        // The folder and the extension are both stripped, so "/work/top.prj" gives "top".
        values.ProjectName = platform::ChangeFileExt(platform::ExtractFileName(Project.FullPath()), "");
        values.UserID = VendorUserID(Project.UserIdText());
    }
    values.ShortUserID = values.UserID;
    values.EnablePLDFlow = PLDFlow ? "1" : "0";
    values.AddTimeQuestFile = AddTimeQuestFileMacro(QuartusVersion);
    return values;
}

std::string ReplaceAlteraMacros(const std::string& Text, const TAlteraMacroValues& Values) {
    // The table order is the substitution order, and each replacement works on the previous
    // result. A value that contains a macro name listed later in the table is therefore replaced
    // again.
    const std::pair<const char*, const std::string*> macros[] = {
        {".ReplaceDeviceFamilyName", &Values.DeviceFamilyName},
        {".ReplaceDeviceName", &Values.DeviceName},
        {".ReplaceProjectName", &Values.ProjectName},
        {".ReplaceUserID", &Values.UserID},
        {".ReplaceShortUserID", &Values.ShortUserID},
        {".ReplaceEnablePLDFlow", &Values.EnablePLDFlow},
        {".ReplaceOptimizationFlag", &Values.OptimizationFlag},
        {".ReplaceConfigSchemeFlag", &Values.ConfigSchemeFlag},
        {".ReplaceConfigDeviceFlag", &Values.ConfigDeviceFlag},
        {".ReplaceAddTimeQuestFile", &Values.AddTimeQuestFile},
    };
    // The text is trimmed before any replacement, so its leading and trailing blanks are lost even
    // when it holds no macro.
    std::string text = TrimBlanks(Text);
    for (const auto& [macro, value] : macros)
        ReplaceAllIgnoringCase(text, macro, *value);
    return text;
}

} // namespace tarsen
