// The person's own settings: the folder ($XDG_CONFIG_HOME/vexlo, else ~/.config/vexlo) and in it
// vexlo.ini, which holds the JTAG settings a command takes when neither its command line nor the
// environment gives them:
//
//     cable = remote_bitbang://127.0.0.1:3335     ; before any section: every command's default
//     [bench1]                                     ; a named setup, chosen with --setup bench1
//     cable = remote_bitbang://10.0.0.7:3335
//     chain = EP2AGX95EF29C5,EP2AGX45CU17C4
//     index = 1
//     timeout = 5000
//
// The vendor-tool folders `vexlo tools --save` keeps live beside it, in VendorTools.ini.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vexlo {

// The settings of one setup; a value that is not there is left to the next source.
struct JtagSettings {
    std::optional<std::string> cable, chain;
    std::optional<int> index, timeout_ms;
};

struct UserConfig {
    std::string path; // the file read ("" when there is no config folder at all)
    JtagSettings defaults;
    std::map<std::string, JtagSettings> setups; // by name as written

    // The setup of this name (names compare without regard to case); nullptr when there is none.
    const JtagSettings* setup(const std::string& name) const;
    std::vector<std::string> setup_names() const;
};

// "$XDG_CONFIG_HOME/vexlo/" or "$HOME/.config/vexlo/"; "" when neither variable is set.
std::string user_config_folder();

// vexlo.ini in the folder, read. A file that is not there is an empty config; a line that cannot be
// read is a UserError naming the file and the line, so a typo never silently changes the cable.
UserConfig read_user_config();

// The text of vexlo.ini parsed; `path` names it in errors.
UserConfig parse_user_config(const std::string& text, const std::string& path);

} // namespace vexlo
