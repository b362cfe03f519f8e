// The template macros of the Altera build stages: texts such as ".ReplaceDeviceName" in command
// lines, script lines and the commands file name, replaced by what the device, the project and the
// installed Quartus say.
#pragma once

#include "flow/tarsen_driver_holder.h"
#include "host/project.h"

#include <string>

namespace tarsen {

// The ten replacements, in the order they are made.
struct TAlteraMacroValues {
    std::string DeviceFamilyName;
    std::string DeviceName;
    std::string ProjectName;
    std::string UserID;
    std::string ShortUserID;
    std::string EnablePLDFlow;
    std::string OptimizationFlag;
    std::string ConfigSchemeFlag;
    std::string ConfigDeviceFlag;
    std::string AddTimeQuestFile;
};

// What the macros stand for, asked of the driver (family and device name), the host's family record,
// the project (may be empty) and the installed Quartus version ("" when not determined).
TAlteraMacroValues AlteraMacroValues(const ITarsenDriver& Driver, const IProject& Project, bool PLDFlow,
                                     const std::string& QuartusVersion);

// `Text` trimmed, then every macro replaced (without regard to case) in table order, each on the
// result of the previous one.
std::string ReplaceAlteraMacros(const std::string& Text, const TAlteraMacroValues& Values);

// The device name as Quartus knows it: the lead-free "N" at the end dropped.
std::string VendorDeviceName(const std::string& DeviceName);
// The project's user identifier as a bare hexadecimal number: a leading "$", then a leading "0x" dropped.
std::string VendorUserID(const std::string& UserIdText);
// "#" (which comments out the TimeQuest constraints line) for a known Quartus version of at most 5.1.
std::string AddTimeQuestFileMacro(const std::string& QuartusVersion);

} // namespace tarsen
