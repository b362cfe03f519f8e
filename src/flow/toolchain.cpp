/*
 * Answers where each vendor's tools are and which version they are. It does this through
 * late-bound calls on the vendor-tool manager of the host's FPGA flow module, which is fetched
 * anew for each question. Quartus reads the first line of readme.txt in the root above its tool's
 * folder, and Actel reads adm/verinfo beside Designer. Either version counts only when an
 * accepted-versions text in the host's system folder lists it on a line of its own. The rest turns
 * version text into a number and reads host parameter strings.
 */
#include "flow/toolchain.h"

#include "host/client.h"
#include "host/host_actions.h"
#include "host/parameter_list.h"
#include "platform/files.h"
#include "platform/host_services.h"

#include <cmath>
#include <vector>

namespace tarsen {

using platform::SameTextIgnoringCase;

namespace {

// Indexed by the TVendor values 0 to 3, so VendorNameOf(eVendor_Actel) gives "Actel".
constexpr const char* kVendorNames[] = {"Altera", "Xilinx", "Actel", "Lattice"};

// Members of the FPGA flow module and of its vendor-tool manager.
constexpr com::DISPID kFlowModule_VendorToolManager = 0x7C451;
constexpr com::DISPID kToolManager_ToolPath = 0x7C44C;
constexpr com::DISPID kToolManager_ToolsDescriptor = 0x7C449;
constexpr com::DISPID kToolManager_ToolsPresent = 0x7C44A;
constexpr com::DISPID kToolManager_VersionText = 0x7C44D;

// A lone CR, a lone LF and a CR LF pair each end one line. "a CR LF b LF" gives "a" and "b" with
// no empty line after the last break, "a LF LF b" keeps an empty middle line, and empty text gives
// no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

// First line of a file; raises when the file cannot be opened.
std::string FirstLineOf(const std::string& path) {
    // When no case-insensitive match is found, the path as given is read, so a missing file raises
    // instead of yielding an empty line.
    const std::string found = platform::ResolveFileIgnoringCase(path);
    return FirstLineOfText(platform::ReadFileText(found.empty() ? path : found));
}

std::string ManagerText(com::DISPID member, const std::string& vendor) {
    THostObject manager = VendorToolManager();
    // Without a manager the answer is "", so Xilinx and Lattice descriptors and versions read as
    // unknown instead of raising.
    return manager.Assigned() ? manager.Call<std::string>(member, vendor) : std::string();
}

// The folder above the folder that holds `path` (the installation root above a tool's folder).
std::string ParentOfToolFolder(const std::string& path) {
    std::string folder = platform::ExtractFilePath(path);
    // Drops the separator that ends the folder so the second extraction climbs one level:
    // root/bin/tool gives root/bin/, then root/bin, then root/.
    if (folder.size() > 1) folder.pop_back();
    return platform::ExtractFilePath(folder);
}

} // namespace

std::string VendorNameOf(int vendor) {
    return vendor >= 0 && vendor < 4 ? kVendorNames[vendor] : "";
}

THostObject VendorToolManager() {
    THostObject module;
    try {
        module = HostServerModule("FPGAFlow");
    } catch (const com::DispatchError& e) {
        // A host client that cannot hand out server modules has no FPGA flow module either.
        if (e.status() != com::DISP_E_MEMBERNOTFOUND) throw;
    }
    // Empty when there is no client, no such module or the member was missing; any other dispatch
    // error has already propagated.
    if (!module.Assigned()) return {};
    return THostObject(module.Call<com::DispatchPtr>(kFlowModule_VendorToolManager));
}

std::string FindVendorTool(int vendor, const std::string& tool) {
    THostObject manager = VendorToolManager();
    if (!manager.Assigned()) return {};
    return manager.Call<std::string>(kToolManager_ToolPath, VendorNameOf(vendor), tool);
}

bool QuartusPresent() {
    return !FindVendorTool(eVendor_Altera, "Quartus_Cmd").empty();
}
bool ActelPresent() {
    return !FindVendorTool(eVendor_Actel, "designer").empty();
}
bool XilinxPresent() {
    THostObject manager = VendorToolManager();
    // Xilinx and Lattice presence is the manager's own answer, not whether a tool path is known.
    return manager.Assigned() && manager.Call<bool>(kToolManager_ToolsPresent, std::string("Xilinx"));
}
bool LatticePresent() {
    THostObject manager = VendorToolManager();
    return manager.Assigned() && manager.Call<bool>(kToolManager_ToolsPresent, std::string("Lattice"));
}

std::string QuartusDescriptor() {
    return "Altera Quartus II";
}
std::string ActelDescriptor() {
    return "ACTEL LiberoIDE";
}
std::string XilinxDescriptor() {
    return ManagerText(kToolManager_ToolsDescriptor, "Xilinx");
}
std::string LatticeDescriptor() {
    return ManagerText(kToolManager_ToolsDescriptor, "Lattice");
}

std::string VendorToolVersion(const std::string& vendor) {
    if (vendor == "Xilinx") return ManagerText(kToolManager_VersionText, "Xilinx");
    if (vendor == "Altera") return QuartusVersion().Text;
    if (vendor == "Lattice") return ManagerText(kToolManager_VersionText, "Lattice");
    if (vendor == "Actel") return ActelVersion();
    return {};
}

bool VersionListedInText(const std::string& text, const std::string& version) {
    // Each line is trimmed before the case-insensitive comparison, so " 9.1 " matches "9.1" while
    // "9.1sp2" does not.
    for (const std::string& line : SplitLines(text))
        if (SameTextIgnoringCase(TrimBlanks(line), version)) return true;
    return false;
}

bool AcceptedVersionListed(const std::string& file, const std::string& version) {
    const std::string path = platform::ResolveFileIgnoringCase(platform::HostSystemFolder() + file);
    if (path.empty()) return false;
    return VersionListedInText(platform::ReadFileText(path), version);
}

std::string FirstLineOfText(const std::string& text) {
    const size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

std::string QuartusVersionFromReadMeLine(const std::string& line) {
    size_t at = line.find("Version");
    if (at == std::string::npos) at = line.find("Release");
    if (at == std::string::npos) return {};
    // Both keywords are seven letters, so the version starts right after either one. "Version 9.1
    // Build 350" leaves "9.1 Build 350" and gives "9.1", while "Version 9.1" alone gives ""
    // because trimming leaves no blank after it.
    const std::string rest = TrimBlanks(line.substr(at + 7));
    const size_t blank = rest.find(' ');
    if (blank == std::string::npos) return {}; // the version must be followed by more text
    return rest.substr(0, blank);
}

std::string QuartusReadMeVersion() {
    const std::string tool = FindVendorTool(eVendor_Altera, "Quartus_Cmd");
    if (tool.empty()) return {};
    return QuartusVersionFromReadMeLine(FirstLineOf(ParentOfToolFolder(tool) + "readme.txt"));
}

TQuartusVersion QuartusVersion() {
    const std::string version = QuartusReadMeVersion();
    // A rejected version comes back like no Quartus at all: Text "" and Accepted false.
    if (version.empty() || !AcceptedVersionListed("AlteraVersions.Txt", version)) return {};
    return {version, true};
}

double VersionTextToNumber(const std::string& version) {
    if (version.empty()) return 0.0;
    const size_t dot = version.find('.');
    // The first character weighs 10^(d-2) with the dot at 1-based position d, 10^(length-1) without one.
    const int exponent = dot == std::string::npos ? int(version.size()) - 1 : int(dot) + 1 - 2;
    // For "9.1sp2" the dot is at index 1, so the exponent is 0 and the weight 1. The 9 adds 9, the
    // 1 adds 0.1, the letters are skipped and the 2 adds 0.02, giving 9.12. "72" has no dot, so it
    // starts at weight 10 and gives 72.
    double weight = std::pow(10.0, exponent);
    double number = 0.0;
    for (char c : version) {
        if (c < '0' || c > '9') continue;
        // A zero adds nothing; multiplied by a weight that overflowed it would make the number NaN.
        if (c != '0') number += (c - '0') * weight;
        // Only digits use up a weight, so dots and letters never shift the places after them.
        weight /= 10.0;
    }
    return number;
}

double QuartusVersionNumber() {
    const TQuartusVersion version = QuartusVersion();
    return version.Accepted ? VersionTextToNumber(version.Text) : kUndeterminedVersionNumber;
}

std::string ActelVersion() {
    const std::string tool = FindVendorTool(eVendor_Actel, "Designer");
    // Without a tool there is no folder to look in (not the current folder's "../adm").
    if (tool.empty()) return {};
    // The adm folder is a sibling of the tool's folder, reached through its parent; verinfo must
    // then exist, since FirstLineOf raises otherwise.
    const std::string folder = platform::ExtractFilePath(tool) + "../adm/";
    if (!platform::FolderExists(folder)) return {};
    const std::string version = FirstLineOf(folder + "verinfo");
    if (version.empty() || !AcceptedVersionListed("ACTELVersions.Txt", version)) return {};
    return version;
}

std::string ToolchainNameOf(const std::string& parameters) {
    std::string value;
    GetParameterValue(parameters, "ToolchainName", value);
    return value;
}

int ActionIndexOf(const std::string& text) {
    std::string action;
    // Text without an Action parameter is taken as the bare action name.
    if (!GetParameterValue(text, "Action", action)) action = text;
    for (int i = 0; i < kHostActionCount; ++i)
        if (SameTextIgnoringCase(action, kHostActions[i].Action)) return i;
    // 0 is also the index of "None", so an unknown action and "None" give the same answer.
    return 0;
}

} // namespace tarsen
