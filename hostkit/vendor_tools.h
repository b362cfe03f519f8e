// The host's vendor-tool manager: where each FPGA vendor's command-line tools are installed, found in a
// configured folder or on PATH, with names matched without regard to case ("Quartus_Map" finds
// quartus_map or QUARTUS_MAP.EXE). The plug-in reaches it through the FPGA flow module (member 7C451)
// and asks for a tool's path (7C44C), the vendor's descriptor (7C449), whether its tools are present
// (7C44A) and its version text (7C44D).
//
// Configuration, strongest first: set_folder() and friends (tests, vexlo options), the environment
// variable VEXLO_TOOLS_<VENDOR> (for example VEXLO_TOOLS_ALTERA=/opt/quartus/bin), a person's own
// settings file (set_user_settings_file, vexlo's in the user's config folder), and the settings file
// "VendorTools.ini" in the host's system folder, both written as:
//
//     [Altera]
//     Folder=/opt/altera/quartus/bin
//     Descriptor=Altera Quartus II      ; optional, the vendor's usual name otherwise
//     Version=9.1                       ; optional, the manager's version text
#pragma once

#include "platform/com_ptr.h"

#include <map>
#include <string>
#include <vector>

namespace hostkit {

class VendorToolManager {
public:
    static VendorToolManager& instance();

    // The four vendors the host knows, in table order.
    static const std::vector<std::string>& vendors();
    // The tools the host knows for a vendor (its main tool first); the manager finds any name, these
    // are what `vexlo tools` lists.
    static std::vector<std::string> known_tools(const std::string& vendor);

    void set_folder(const std::string& vendor, const std::string& folder);
    void set_descriptor(const std::string& vendor, const std::string& descriptor);
    void set_version(const std::string& vendor, const std::string& version);
    void set_search_path(bool on) { search_path_ = on; } // PATH after the folder; on by default
    // Without a manager the FPGA flow module answers an empty one (a host without vendor tools).
    void set_available(bool on) { available_ = on; }
    bool available() const { return available_; }

    // The folder configured for a vendor ("" when none), and where it came from ("set", "environment
    // VEXLO_TOOLS_ALTERA", the settings file's path, or "").
    std::string folder(const std::string& vendor) const;
    std::string folder_source(const std::string& vendor) const;

    // Full path of the tool's executable, "" when it is found neither in the folder nor on PATH.
    std::string tool_path(const std::string& vendor, const std::string& tool) const;
    // Whether the vendor's main tool can be found.
    bool tools_present(const std::string& vendor) const;
    std::string descriptor(const std::string& vendor) const;
    std::string version(const std::string& vendor) const;

    // A settings file read over the system folder's, value by value; save_settings() writes there.
    // "" (the default) for none.
    void set_user_settings_file(const std::string& path);

    // Writes the folders, descriptors and versions in effect now into the user's settings file, or
    // without one into "VendorTools.ini" in the host's system folder, so later runs find the same
    // tools. Returns the file's path.
    std::string save_settings() const;

    // The manager's dispatch face.
    com::DispatchPtr object();

    // Forget everything set; the environment and the settings file are read again on next use.
    void reset();

    struct Settings {
        std::string folder, folder_source, descriptor, version;
    };
    // The settings file's text read as the manager reads it: by upper-case vendor name; `source` is
    // recorded as the folder's source.
    static std::map<std::string, Settings> parse_settings(const std::string& text, const std::string& source);

private:
    VendorToolManager() = default;
    const Settings* settings(const std::string& vendor) const;
    void load() const;

    mutable bool loaded_ = false;
    mutable std::map<std::string, Settings> settings_; // by upper-case vendor name
    std::map<std::string, Settings> overrides_;
    bool search_path_ = true;
    bool available_ = true;
    std::string user_settings_file_;
    com::DispatchPtr object_;
};

// The host client's server module "FPGAFlow", which hands out the vendor-tool manager.
com::DispatchPtr fpga_flow_module();

} // namespace hostkit
