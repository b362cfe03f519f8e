// Where the vendor's command-line tools are and which version they are. The host's FPGA flow module owns
// a vendor-tool manager that answers by vendor and tool name; everything here is built on its answers
// and on the accepted-version lists in the host's system folder.
#pragma once

#include "host/host_object.h"

#include <string>

namespace tarsen {

enum TVendor : int { eVendor_Altera = 0, eVendor_Xilinx = 1, eVendor_Actel = 2, eVendor_Lattice = 3 };

// "Altera", "Xilinx", "Actel", "Lattice"; "" for an index outside the table.
std::string VendorNameOf(int vendor);

// The host's vendor-tool manager (FPGA flow module member 7C451); empty without the module or manager.
THostObject VendorToolManager();

// The manager's path of `tool` for the vendor; "" without a manager or when it knows none. The path may
// carry trailing arguments.
std::string FindVendorTool(int vendor, const std::string& tool);

bool QuartusPresent();
bool ActelPresent();
bool XilinxPresent();
bool LatticePresent();

std::string QuartusDescriptor();
std::string ActelDescriptor();
std::string XilinxDescriptor();
std::string LatticeDescriptor();

// The installed tools' version for a vendor name ("Altera", "Xilinx", "Actel", "Lattice", exact case);
// "" for any other name or when it cannot be determined.
std::string VendorToolVersion(const std::string& vendor);

// The Quartus version from the installation's read-me, when "AlteraVersions.Txt" accepts it. Raises
// std::runtime_error when the read-me cannot be opened.
struct TQuartusVersion {
    std::string Text; // "" unless accepted
    bool Accepted = false;
};
TQuartusVersion QuartusVersion();

// The version the installation's read-me names, accepted or not; "" without Quartus or when its first
// line names none. Raises like QuartusVersion.
std::string QuartusReadMeVersion();

// The version read from a read-me's first line (the word Version or Release, then the version up to the
// next blank); "" when the line holds none. Exposed for tests and for reporting a rejected version.
std::string QuartusVersionFromReadMeLine(const std::string& line);

// What the version files are read with: the first line of a read-me or "verinfo" text (up to the first
// carriage return or line feed), and whether an accepted-versions text lists `version` on a line of its
// own (blanks around it and case do not count).
std::string FirstLineOfText(const std::string& text);
bool VersionListedInText(const std::string& text, const std::string& version);

// The version text as a number (9.1 -> 9.1, 9.1sp2 -> 9.12); 100000000 when no version is accepted.
double QuartusVersionNumber();
double VersionTextToNumber(const std::string& version);
constexpr double kUndeterminedVersionNumber = 100000000.0;

// The Actel version from "verinfo" beside the Designer tool, when "ACTELVersions.Txt" accepts it.
std::string ActelVersion();

// The value of "ToolchainName" in a host parameter string.
std::string ToolchainNameOf(const std::string& parameters);
// Index (0 to 30) of the host action named by the "Action" parameter of `text` (or by the whole text
// when it has none) in the driver's action table; 0 when none matches.
int ActionIndexOf(const std::string& text);

// True when `line` (without regard to case) is one of the lines of `file` in the host's system folder.
// A file that does not exist accepts nothing.
bool AcceptedVersionListed(const std::string& file, const std::string& version);

} // namespace tarsen
