// Per-family settings in "TarsenConfig.ini" files of the plug-in folders that the host's registry
// lists: a file whose section "General" names the family under "DeviceFamily" speaks for that family.
#pragma once

#include <cstdint>
#include <string>

namespace tarsen {

// The first non-empty value of Key in Section, walking the registry's folders in order and reading only
// files for FamilyName (compared without regard to case). False when none has one.
bool GetValueFromTarsenConfig(const std::string& FamilyName, const std::string& Key,
                              const std::string& Section, std::string& Value);
// One file's part of that lookup, from its text: true with Value set when the file is for FamilyName and
// holds a non-empty value of Key in Section.
bool ReadTarsenConfigText(const std::string& Text, const std::string& FamilyName, const std::string& Key,
                          const std::string& Section, std::string& Value);
// The same lookup with the value read as a decimal integer; -1 when the text is not one.
bool GetIntegerFromTarsenConfig(const std::string& FamilyName, const std::string& Key,
                                const std::string& Section, int32_t& Value);

// A decimal integer (optional sign, digits only, within 32 bits), or Default.
int32_t StrToIntDef(const std::string& Text, int32_t Default);

} // namespace tarsen
