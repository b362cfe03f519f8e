// The host's device manager, handed to the plug-in by the exported entry point GetDeviceManager
// ("TarsenManager.dll" on the host): the devices of the loaded plug-ins by name (device information by
// name, 7B0C2, which the option model uses to match options to a device), and the family manager with the
// device-family records and their named parameters (7B0CE and below). Parameters are kept as text, the
// way a person writes them; the family record reads a parameter as a boolean ("1", "True", "Yes", "On")
// or as a decimal integer on request. One manager for the life of the process; reset() forgets the
// devices and brings back the families the host knows out of the box.
#pragma once

#include "hostkit/host_object.h"
#include "hostkit/plugin.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hostkit {

class DeviceFamily : public TableObject<DeviceFamily> {
public:
    explicit DeviceFamily(std::string name);
    static const com::DispatchTable<DeviceFamily>& members();

    const std::string& family_name() const { return name_; }
    // Adds or replaces a parameter (names compare without regard to case).
    void set_parameter(const std::string& name, const std::string& value);
    bool remove_parameter(const std::string& name);
    const std::vector<std::pair<std::string, std::string>>& parameters() const { return parameters_; }

    // Members.
    std::string parameter_text(std::string name); // 7B0AF: "" when absent
    bool parameter_boolean(std::string name);     // 7B0B0: false when absent or not a boolean word
    int32_t parameter_integer(std::string name);  // 7B0B1: error when absent or not an integer
    bool has_parameter(std::string name);         // 7B0B8
    bool has_integer_parameter(std::string name); // 7B0B9

private:
    const std::string* find(const std::string& name) const;
    std::string name_;
    std::vector<std::pair<std::string, std::string>> parameters_;
};

class FamilyManager : public TableObject<FamilyManager> {
public:
    FamilyManager() : TableObject("FamilyManager") {}
    static const com::DispatchTable<FamilyManager>& members();
    com::DispatchPtr family_by_name(std::string name); // 7B0BC: empty when unknown
};

class DeviceManager : public TableObject<DeviceManager> {
public:
    static DeviceManager& instance();
    static const com::DispatchTable<DeviceManager>& members();

    com::DispatchPtr family_manager();                 // 7B0CE
    com::DispatchPtr device_by_name(std::string name); // 7B0C2: the device's information, empty when unknown
    // 7B0C7: whether two library references name the same part (case and a lead-free "N" aside)
    bool library_references_match(std::string a, std::string b);
    // 7B0C1: shows a device's information (in the output view) for a mode such as "Mode=Browse"; false
    // for a device the manager does not know.
    bool browse_device(std::string name, std::string mode);

    // Every device the plug-in offers, under the name its driver answers (7AE54). Returns the count.
    int add_plugin_devices(const Plugin& plugin);
    void add_device(const std::string& name, com::DispatchPtr information);
    // The device of that name, without regard to case; empty when unknown.
    com::DispatchPtr device(const std::string& name) const;
    size_t device_count() const { return devices_.size(); }

    // The manager's dispatch face; empty when the host is set to have none.
    com::DispatchPtr object();

    // The family of that name (without regard to case), created when missing.
    DeviceFamily& family(const std::string& name);
    // Null when there is no such family.
    DeviceFamily* find_family(const std::string& name) const;
    bool remove_family(const std::string& name);
    const std::vector<com::ComPtr<DeviceFamily>>& families() const { return families_; }

    // Reads families from an ini file: each section is a family, each key one of its parameters.
    // std::runtime_error naming the file when it cannot be read (or is not a regular file of sensible
    // size).
    void load_families(const std::string& path);
    // The same from the file's text (lines that are not ini lines are skipped); `source` names it in errors.
    void load_families_text(const std::string& text, const std::string& source);

    // Whether GetDeviceManager hands out the manager (tests of a host without one turn it off).
    void set_available(bool available) { available_ = available; }
    bool available() const { return available_; }

    std::string print() const;
    // The families the host knows out of the box, and nothing else.
    void reset();

private:
    DeviceManager();
    com::ComPtr<FamilyManager> family_manager_;
    std::vector<com::ComPtr<DeviceFamily>> families_;
    std::vector<std::pair<std::string, com::DispatchPtr>> devices_;
    bool available_ = true;
};

// "1"/"True"/"Yes"/"On" (any case) -> true; "0"/"False"/"No"/"Off" -> false; anything else: nullopt.
std::optional<bool> parse_boolean_word(const std::string& text);
// A whole decimal integer within 32 bits (optional sign, surrounding blanks allowed); nullopt otherwise.
std::optional<int32_t> parse_decimal(const std::string& text);

} // namespace hostkit
