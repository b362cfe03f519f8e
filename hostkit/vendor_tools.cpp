/*
 * Finds vendors' command-line tools for the plug-in. Each vendor in the built-in table has a
 * default descriptor and a tool list. The per-vendor folder, descriptor and version come, in
 * rising precedence, from the system VendorTools.ini, a user settings file, VEXLO_TOOLS_<VENDOR>
 * environment variables and values set in code. A tool is looked up in the vendor's folder, then
 * along PATH. ManagerObject exposes these lookups as dispatch members, and FpgaFlowModule hands
 * that object out only while the manager is available.
 */
#include "hostkit/vendor_tools.h"

#include "hostkit/host.h"
#include "hostkit/host_object.h"
#include "platform/files.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostkit {

using namespace com;
using platform::ToUpperAscii;

namespace {

// A settings file of a few lines; anything near this is not one.
constexpr uint64_t kMaxSettingsFileBytes = 1u << 20;

struct VendorDefaults {
    const char* name;
    const char* descriptor;
    std::vector<std::string> tools; // main tool first
};

// Vendor names are matched ignoring case; tools.front() is the tool that tools_present looks for.
const std::vector<VendorDefaults>& vendor_table() {
    static const std::vector<VendorDefaults> table = {
        {"Altera",
         "Altera Quartus II",
         {"Quartus_sh", "Quartus_Cmd", "Quartus_Map", "Quartus_Fit", "Quartus_Tan", "Quartus_Sta",
          "Quartus_Asm"}},
        {"Xilinx", "Xilinx ISE", {"xst", "ngdbuild", "map", "par", "bitgen"}},
        {"Actel", "Actel Libero IDE", {"designer"}},
        {"Lattice", "Lattice ispLEVER", {"synpwrap", "edif2ngd", "ngdbuild", "map", "par", "bitgen"}},
    };
    return table;
}

const VendorDefaults* defaults_of(const std::string& vendor) {
    for (const auto& row : vendor_table())
        if (platform::SameTextIgnoringCase(row.name, vendor)) return &row;
    return nullptr;
}

std::string trim(const std::string& text) {
    size_t b = 0, e = text.size();
    // Strips every control character and space from both ends, not only blanks.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The executable in `folder` named `tool`, or `tool` with an extension (quartus_map.exe), ignoring case;
// an exact name wins over a longer one.
std::string find_in_folder(const std::string& folder, const std::string& tool) {
    if (folder.empty() || tool.empty()) return {};
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    std::string exact, with_extension;
    // For each kind of match the first one in readdir order is taken; for the tool Quartus_Map,
    // quartus_map.exe matches, but quartus_map.exe.bak (a second dot) and quartus_mapx do not.
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        const std::string path = platform::IncludeTrailingSlash(folder) + name;
        if (strcasecmp(name.c_str(), tool.c_str()) == 0) {
            if (exact.empty() && is_executable_file(path)) exact = path;
        } else if (name.size() > tool.size() + 1 && name[tool.size()] == '.' &&
                   name.find('.', tool.size() + 1) == std::string::npos &&
                   strncasecmp(name.c_str(), tool.c_str(), tool.size()) == 0) {
            if (with_extension.empty() && is_executable_file(path)) with_extension = path;
        }
    }
    closedir(dir);
    return exact.empty() ? with_extension : exact;
}

std::string find_on_path(const std::string& tool) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    const std::string text = path;
    size_t start = 0;
    // The `<=` test lets a trailing empty segment be seen; empty segments, such as the one in
    // "/a::/b", are skipped rather than read as a folder.
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        const std::string folder = text.substr(start, end - start);
        if (!folder.empty())
            if (std::string found = find_in_folder(folder, tool); !found.empty()) return found;
        start = end + 1;
    }
    return {};
}

// The manager as the plug-in sees it.
class ManagerObject : public TableObject<ManagerObject> {
public:
    ManagerObject() : TableObject("VendorToolManager") {}
    static const DispatchTable<ManagerObject>& members() {
        static const DispatchTable<ManagerObject> table = {
            {0x7C449, Member<&ManagerObject::tools_descriptor>},
            {0x7C44A, Member<&ManagerObject::tools_present>},
            {0x7C44C, Member<&ManagerObject::tool_path>},
            {0x7C44D, Member<&ManagerObject::version_text>},
        };
        return table;
    }
    std::string tool_path(std::string vendor, std::string tool) {
        return VendorToolManager::instance().tool_path(vendor, tool);
    }
    std::string tools_descriptor(std::string vendor) {
        return VendorToolManager::instance().descriptor(vendor);
    }
    bool tools_present(std::string vendor) { return VendorToolManager::instance().tools_present(vendor); }
    std::string version_text(std::string vendor) { return VendorToolManager::instance().version(vendor); }
};

class FpgaFlowModule : public TableObject<FpgaFlowModule> {
public:
    FpgaFlowModule() : TableObject("FPGAFlow") {}
    static const DispatchTable<FpgaFlowModule>& members() {
        static const DispatchTable<FpgaFlowModule> table = {
            {0x7C451, Member<&FpgaFlowModule::vendor_tool_manager>},
        };
        return table;
    }
    DispatchPtr vendor_tool_manager() {
        VendorToolManager& manager = VendorToolManager::instance();
        // While the manager is unavailable the plug-in gets a null pointer instead of the manager
        // object.
        return manager.available() ? manager.object() : DispatchPtr();
    }
};

} // namespace

VendorToolManager& VendorToolManager::instance() {
    static VendorToolManager manager;
    return manager;
}

// Names in table order, built once on first call.
const std::vector<std::string>& VendorToolManager::vendors() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& row : vendor_table())
            v.push_back(row.name);
        return v;
    }();
    return names;
}

std::vector<std::string> VendorToolManager::known_tools(const std::string& vendor) {
    const VendorDefaults* row = defaults_of(vendor);
    return row ? row->tools : std::vector<std::string>();
}

void VendorToolManager::set_folder(const std::string& vendor, const std::string& folder) {
    // Overrides are keyed by the upper-cased vendor name, like the loaded settings; the "set"
    // source is what makes folder() prefer this value, even an empty one.
    Settings& s = overrides_[ToUpperAscii(vendor)];
    s.folder = folder;
    s.folder_source = "set";
}
void VendorToolManager::set_descriptor(const std::string& vendor, const std::string& descriptor) {
    // An empty descriptor or version set here does not override anything, since descriptor() and
    // version() skip empty overrides.
    overrides_[ToUpperAscii(vendor)].descriptor = descriptor;
}
void VendorToolManager::set_version(const std::string& vendor, const std::string& version) {
    overrides_[ToUpperAscii(vendor)].version = version;
}

// Forces the files to be read again on next use; the cached dispatch object is kept.
void VendorToolManager::reset() {
    loaded_ = false;
    settings_.clear();
    overrides_.clear();
    search_path_ = true;
    available_ = true;
    user_settings_file_.clear();
}

std::map<std::string, VendorToolManager::Settings>
VendorToolManager::parse_settings(const std::string& text, const std::string& source) {
    // Sections and keys are upper-cased, so [altera] and folder= match. Lines outside a section,
    // lines without '=' and unknown keys are skipped, though an unknown key still creates its
    // section's entry.
    std::map<std::string, Settings> settings;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = ToUpperAscii(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const size_t eq = line.find('=');
        if (section.empty() || eq == std::string::npos) continue;
        const std::string key = ToUpperAscii(trim(line.substr(0, eq)));
        std::string value = line.substr(eq + 1);
        // Only a ';' preceded by a space starts a trailing comment: "Folder = /opt/q ; main" gives
        // "/opt/q", while "a;b" stays whole.
        if (const size_t comment = value.find(" ;"); comment != std::string::npos) value.resize(comment);
        value = trim(value);
        Settings& s = settings[section];
        if (key == "FOLDER") {
            // The source is recorded even for an empty value, so a "Folder=" line in a later file
            // clears a folder set in an earlier one.
            s.folder = value;
            s.folder_source = source;
        } else if (key == "DESCRIPTOR") {
            s.descriptor = value;
        } else if (key == "VERSION") {
            s.version = value;
        }
    }
    return settings;
}

void VendorToolManager::set_user_settings_file(const std::string& path) {
    user_settings_file_ = path;
    // Drops the cache so that the next lookup merges the new file.
    loaded_ = false;
}

void VendorToolManager::load() const {
    if (loaded_) return;
    // The flag is set before reading, so a failing file is not retried on every lookup; only
    // set_user_settings_file, save_settings and reset clear it.
    loaded_ = true;
    settings_.clear();
    const std::string system_file =
        platform::ResolveFileIgnoringCase(Host::instance().system_folder() + "VendorTools.ini");
    // The system file is read first, then the user file; a system file that cannot be resolved and
    // an unset user file are skipped.
    for (const std::string& file : {system_file, user_settings_file_}) {
        if (file.empty()) continue;
        std::map<std::string, Settings> read;
        try {
            read = parse_settings(platform::ReadFileText(file, kMaxSettingsFileBytes), file);
        } catch (const std::runtime_error&) {
            // Missing, unreadable, not a regular file or absurdly large: no settings, as without it.
        }
        for (const auto& [vendor, r] : read) { // the later file wins value by value
            Settings& s = settings_[vendor];
            if (!r.folder_source.empty()) s.folder = r.folder, s.folder_source = r.folder_source;
            if (!r.descriptor.empty()) s.descriptor = r.descriptor;
            if (!r.version.empty()) s.version = r.version;
        }
    }
    // Environment variables such as VEXLO_TOOLS_ALTERA beat both files; an empty variable is
    // ignored.
    for (const auto& row : vendor_table()) {
        const std::string variable = "VEXLO_TOOLS_" + ToUpperAscii(row.name);
        if (const char* folder = std::getenv(variable.c_str()); folder && *folder) {
            Settings& s = settings_[ToUpperAscii(row.name)];
            s.folder = folder;
            s.folder_source = "environment " + variable;
        }
    }
}

const VendorToolManager::Settings* VendorToolManager::settings(const std::string& vendor) const {
    load();
    auto it = settings_.find(ToUpperAscii(vendor));
    return it == settings_.end() ? nullptr : &it->second;
}

std::string VendorToolManager::folder(const std::string& vendor) const {
    // A folder given by set_folder wins over everything loaded and does not trigger reading the
    // files.
    if (auto it = overrides_.find(ToUpperAscii(vendor));
        it != overrides_.end() && !it->second.folder_source.empty())
        return it->second.folder;
    const Settings* s = settings(vendor);
    return s ? s->folder : std::string();
}

std::string VendorToolManager::folder_source(const std::string& vendor) const {
    if (auto it = overrides_.find(ToUpperAscii(vendor));
        it != overrides_.end() && !it->second.folder_source.empty())
        return it->second.folder_source;
    const Settings* s = settings(vendor);
    return s ? s->folder_source : std::string();
}

std::string VendorToolManager::tool_path(const std::string& vendor, const std::string& tool) const {
    // Refuses unknown vendors, blank names and any name containing '/', so the lookup stays with
    // plain file names inside the folder and on PATH.
    if (!defaults_of(vendor) || trim(tool).empty() || tool.find('/') != std::string::npos) return {};
    // An empty or unset folder finds nothing here, which leaves PATH, unless the PATH search is
    // turned off.
    if (std::string found = find_in_folder(folder(vendor), tool); !found.empty()) return found;
    return search_path_ ? find_on_path(tool) : std::string();
}

bool VendorToolManager::tools_present(const std::string& vendor) const {
    const VendorDefaults* row = defaults_of(vendor);
    return row && !tool_path(vendor, row->tools.front()).empty();
}

std::string VendorToolManager::descriptor(const std::string& vendor) const {
    const VendorDefaults* row = defaults_of(vendor);
    if (!row) return {};
    if (auto it = overrides_.find(ToUpperAscii(vendor));
        it != overrides_.end() && !it->second.descriptor.empty())
        return it->second.descriptor;
    const Settings* s = settings(vendor);
    // Precedence is a non-empty override, then a non-empty loaded descriptor, then the table's
    // default.
    return s && !s->descriptor.empty() ? s->descriptor : row->descriptor;
}

std::string VendorToolManager::version(const std::string& vendor) const {
    if (!defaults_of(vendor)) return {};
    if (auto it = overrides_.find(ToUpperAscii(vendor));
        it != overrides_.end() && !it->second.version.empty())
        return it->second.version;
    const Settings* s = settings(vendor);
    return s ? s->version : std::string();
}

std::string VendorToolManager::save_settings() const {
    // Writes to the user settings file when one is set, otherwise to VendorTools.ini in the host's
    // system folder.
    const std::string path = user_settings_file_.empty()
                                 ? Host::instance().system_folder() + "VendorTools.ini"
                                 : user_settings_file_;
    std::string text = "; Where the host finds each vendor's command-line tools\n";
    for (const auto& row : vendor_table()) {
        // The values written are the effective ones, so a folder from the environment or from
        // set_folder is saved too; a vendor with no folder, no version and the default descriptor
        // gets no section.
        const std::string f = folder(row.name), v = version(row.name), d = descriptor(row.name);
        if (f.empty() && v.empty() && d == row.descriptor) continue;
        text += std::string("[") + row.name + "]\n";
        if (!f.empty()) text += "Folder=" + f + "\n";
        if (d != row.descriptor) text += "Descriptor=" + d + "\n";
        if (!v.empty()) text += "Version=" + v + "\n";
    }
    // Parent folders are created only for the user settings file.
    if (!user_settings_file_.empty()) {
        std::error_code ignored; // a folder that cannot be made shows as the write's failure
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    }
    platform::WriteFileText(path, text);
    loaded_ = false; // read back on next use
    return path;
}

DispatchPtr VendorToolManager::object() {
    // Made on first use and kept, so every caller gets the same object.
    if (!object_) object_ = DispatchPtr(make_object<ManagerObject>().get());
    return object_;
}

DispatchPtr fpga_flow_module() {
    static DispatchPtr module;
    // Like object(), built on the first call and shared afterwards.
    if (!module) module = DispatchPtr(make_object<FpgaFlowModule>().get());
    return module;
}

} // namespace hostkit
