/*
 * Keeps the host's one device manager: device information objects from loaded plug-ins by name,
 * and device-family records whose named parameters are stored as text. DeviceManager, DeviceFamily
 * and FamilyManager expose members through static tables of dispatch identifiers. FamilyManager
 * holds no families itself and asks the singleton. Families come from the built-in table on
 * construction and on reset(), and from ini text through load_families, where each section becomes
 * a family and each key sets a parameter. Names of devices, families and parameters compare
 * without regard to case, and adding a known name replaces its value in place. GetDeviceManager
 * hands the manager out unless it has been set unavailable.
 */
#include "hostkit/device_manager.h"

#include "hostkit/journal.h"
#include "hostkit/workspace.h"

#include "platform/dispatch_call.h"
#include "platform/files.h"

#include <charconv>
#include <ini.h>
#include <stdexcept>

namespace hostkit {

using namespace com;

namespace {

// What the host knows of the families it ships with.
struct BuiltInParameter {
    const char* family;
    const char* name;
    const char* value;
};
// Loaded by reset(), so these families come back after every reset.
constexpr BuiltInParameter kBuiltInFamilies[] = {
    {"Arria2GX", "NameUsedByVendor", "Arria II GX"},
    {"Arria2GX", "ND_ActiveDisengage", "True"},
};

std::string trim(const std::string& text) {
    // Blanks are spaces, tabs, carriage returns and line feeds; an all-blank text gives "".
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

std::optional<bool> parse_boolean_word(const std::string& text) {
    // Surrounding blanks and case are ignored: " YES " gives true, and "maybe" gives no value.
    const std::string word = platform::ToLowerAscii(trim(text));
    if (word == "1" || word == "true" || word == "yes" || word == "on") return true;
    if (word == "0" || word == "false" || word == "no" || word == "off") return false;
    return std::nullopt;
}

std::optional<int32_t> parse_decimal(const std::string& text) {
    const std::string t = trim(text);
    const char* begin = t.data();
    const char* end = begin + t.size();
    // std::from_chars does not accept a leading '+', so one is skipped here.
    if (begin != end && *begin == '+') ++begin;
    // A '-' right after a skipped '+' is rejected, since from_chars would otherwise read "+-5" as
    // -5. A plain "-5" is left for from_chars.
    if (begin == end || (*begin == '-' && begin != t.data())) return std::nullopt;
    int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Trailing text or a value beyond 32 bits gives no value: "12abc" stops early, and
    // "3000000000" is out of range.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// ---- family

DeviceFamily::DeviceFamily(std::string name) : TableObject("DeviceFamily"), name_(std::move(name)) {}

const DispatchTable<DeviceFamily>& DeviceFamily::members() {
    // Built once on first call; each entry binds a dispatch identifier to a member.
    static const DispatchTable<DeviceFamily> table = {
        {0x7B0AF, Member<&DeviceFamily::parameter_text>},
        {0x7B0B0, Member<&DeviceFamily::parameter_boolean>},
        {0x7B0B1, Member<&DeviceFamily::parameter_integer>},
        {0x7B0B8, Member<&DeviceFamily::has_parameter>},
        {0x7B0B9, Member<&DeviceFamily::has_integer_parameter>},
    };
    return table;
}

const std::string* DeviceFamily::find(const std::string& name) const {
    // set_parameter keeps names unique without regard to case, so the first match is the only one.
    for (const auto& [key, value] : parameters_)
        if (platform::SameTextIgnoringCase(key, name)) return &value;
    return nullptr;
}

void DeviceFamily::set_parameter(const std::string& name, const std::string& value) {
    for (auto& [key, old] : parameters_) {
        if (platform::SameTextIgnoringCase(key, name)) {
            // Replacing keeps the name as first written and the parameter's place in the list.
            old = value;
            return;
        }
    }
    parameters_.emplace_back(name, value);
}

bool DeviceFamily::remove_parameter(const std::string& name) {
    for (auto it = parameters_.begin(); it != parameters_.end(); ++it) {
        if (platform::SameTextIgnoringCase(it->first, name)) {
            parameters_.erase(it);
            return true;
        }
    }
    return false;
}

std::string DeviceFamily::parameter_text(std::string name) {
    const std::string* value = find(name);
    return value ? *value : std::string();
}

bool DeviceFamily::parameter_boolean(std::string name) {
    const std::string* value = find(name);
    // An absent parameter and a word that is not a boolean both read as false.
    return value && parse_boolean_word(*value).value_or(false);
}

int32_t DeviceFamily::parameter_integer(std::string name) {
    const std::string* value = find(name);
    // Unlike the text and boolean reads, an absent or non-integer parameter throws here.
    if (!value) throw std::invalid_argument("family " + name_ + " has no parameter " + name);
    const std::optional<int32_t> number = parse_decimal(*value);
    if (!number)
        throw std::invalid_argument("parameter " + name + " of family " + name_ + " is not an integer");
    return *number;
}

bool DeviceFamily::has_parameter(std::string name) {
    return find(name) != nullptr;
}

bool DeviceFamily::has_integer_parameter(std::string name) {
    const std::string* value = find(name);
    // " 12 " counts as an integer, and "1.5" does not.
    return value && parse_decimal(*value).has_value();
}

// ---- family manager

const DispatchTable<FamilyManager>& FamilyManager::members() {
    static const DispatchTable<FamilyManager> table = {
        {0x7B0BC, Member<&FamilyManager::family_by_name>},
    };
    return table;
}

DispatchPtr FamilyManager::family_by_name(std::string name) {
    // Looks the family up in the singleton; an unknown name gives an empty pointer and creates
    // nothing.
    DeviceFamily* family = DeviceManager::instance().find_family(name);
    return family ? DispatchPtr(family) : DispatchPtr();
}

// ---- device manager

DeviceManager& DeviceManager::instance() {
    // Never destroyed: the plug-in may still hold references when the process ends, and the driver
    // objects it lists belong to the plug-in, which frees them at exit in an order the host does not control.
    static DeviceManager* manager = [] {
        auto* m = new DeviceManager();
        // The extra reference keeps the count above zero whatever the plug-in releases.
        m->AddRef();
        return m;
    }();
    return *manager;
}

DeviceManager::DeviceManager() : TableObject("DeviceManager"), family_manager_(make_object<FamilyManager>()) {
    // Starts with the built-in families and no devices.
    reset();
}

const DispatchTable<DeviceManager>& DeviceManager::members() {
    static const DispatchTable<DeviceManager> table = {
        {0x7B0C1, Member<&DeviceManager::browse_device>},
        {0x7B0C2, Member<&DeviceManager::device_by_name>},
        {0x7B0CE, Member<&DeviceManager::family_manager>},
        {0x7B0C7, Member<&DeviceManager::library_references_match>},
    };
    return table;
}

DispatchPtr DeviceManager::family_manager() {
    return DispatchPtr(family_manager_.get());
}

bool DeviceManager::browse_device(std::string name, std::string mode) {
    // Recorded before the lookup, so a browse of an unknown device is journaled too.
    Journal::instance().record("devicemanager", "browse " + name + " " + mode);
    DispatchPtr information = device(name);
    OutputView& output = Workspace::instance().output();
    if (!information) {
        output.write_line("Device manager: no device \"" + name + "\"", false, false);
        return false;
    }
    IDispatch* d = information.get();
    output.write_line("Device manager: " + name + " (" + mode + ")", false, false);
    // The shown lines come from the device information object's own members.
    output.write_line("  " + com::Call<std::string>(d, 0x7AE55), false, false);
    output.write_line("  Family: " + com::Call<std::string>(d, 0x7AE56) + ", vendor " +
                          com::Call<std::string>(d, 0x7AE6F) + ", package " +
                          com::Call<std::string>(d, 0x7AE61),
                      false, false);
    return true;
}

bool DeviceManager::library_references_match(std::string a, std::string b) {
    // The same device's name, whatever the case; a lead-free "N" after the grade names the same part.
    const auto bare = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // One trailing "N" is dropped when something precedes it, so "ABC1N" and "abc1" match,
        // while "N" alone is kept.
        if (name.size() > 1 && name.back() == 'N') name.pop_back();
        return name;
    };
    // An empty first name never matches, not even an empty second one.
    return !a.empty() && bare(a) == bare(b);
}

DispatchPtr DeviceManager::device_by_name(std::string name) {
    return device(name);
}

int DeviceManager::add_plugin_devices(const Plugin& plugin) {
    const int32_t count = plugin.driver_count();
    // The returned count is the plug-in's driver count, which includes null drivers that add
    // nothing.
    for (int32_t i = 0; i < count; ++i) {
        DispatchPtr driver = plugin.driver(static_cast<uint32_t>(i));
        // A driver whose name is already known replaces the earlier entry.
        if (driver) add_device(com::Call<std::string>(driver.get(), 0x7AE54), driver);
    }
    return count;
}

void DeviceManager::add_device(const std::string& name, DispatchPtr information) {
    for (auto& [known, info] : devices_)
        if (platform::SameTextIgnoringCase(known, name)) {
            // The entry keeps its first spelling and its place.
            info = std::move(information);
            return;
        }
    devices_.emplace_back(name, std::move(information));
}

DispatchPtr DeviceManager::device(const std::string& name) const {
    for (const auto& [known, info] : devices_)
        if (platform::SameTextIgnoringCase(known, name)) return info;
    return {};
}

DispatchPtr DeviceManager::object() {
    // Empty while set unavailable, which makes GetDeviceManager fail.
    return available_ ? DispatchPtr(this) : DispatchPtr();
}

DeviceFamily* DeviceManager::find_family(const std::string& name) const {
    for (const auto& family : families_)
        if (platform::SameTextIgnoringCase(family->family_name(), name)) return family.get();
    return nullptr;
}

DeviceFamily& DeviceManager::family(const std::string& name) {
    // An existing family is returned unchanged; otherwise a new one with no parameters is
    // appended.
    if (DeviceFamily* found = find_family(name)) return *found;
    families_.push_back(make_object<DeviceFamily>(name));
    return *families_.back().get();
}

bool DeviceManager::remove_family(const std::string& name) {
    for (auto it = families_.begin(); it != families_.end(); ++it) {
        if (platform::SameTextIgnoringCase((*it)->family_name(), name)) {
            families_.erase(it);
            return true;
        }
    }
    return false;
}

void DeviceManager::load_families(const std::string& path) {
    // 16 << 20 is 16,777,216 bytes, the cap on the families file.
    constexpr uint64_t kMaxFamiliesFileBytes = 16u << 20;
    std::string text;
    try {
        text = platform::ReadFileText(path, kMaxFamiliesFileBytes);
    } catch (const std::runtime_error& e) {
        // The reading error is wrapped so the message names the file.
        throw std::runtime_error("cannot read device families from " + path + ": " + e.what());
    }
    load_families_text(text, path);
}

void DeviceManager::load_families_text(const std::string& text, const std::string& source) {
    auto handler = [](void* user, const char* section, const char* name, const char* value) -> int {
        // The section names the family, created when new, and a key seen again replaces its value.
        static_cast<DeviceManager*>(user)->family(section).set_parameter(name, value);
        // A nonzero return lets the ini reader go on to the next line.
        return 1;
    };
    // Lines that are not ini lines are skipped, as the reader always has.
    if (ini_parse_string(text.c_str(), handler, this) < 0)
        throw std::runtime_error("cannot read device families from " + source);
}

std::string DeviceManager::print() const {
    // Each family's name is written on one line, followed by its parameters as "  name = value"
    // lines in stored order.
    std::string out;
    for (const auto& family : families_) {
        out += family->family_name() + "\n";
        for (const auto& [name, value] : family->parameters())
            out += "  " + name + " = " + value + "\n";
    }
    return out;
}

void DeviceManager::reset() {
    // Devices are forgotten and availability is restored; the family manager object itself is
    // kept.
    devices_.clear();
    families_.clear();
    available_ = true;
    for (const BuiltInParameter& p : kBuiltInFamilies)
        family(p.family).set_parameter(p.name, p.value);
}

} // namespace hostkit

extern "C" __attribute__((visibility("default"))) com::HRESULT GetDeviceManager(com::IDispatch** object) {
    // The out pointer is cleared first, so a caller sees null on failure.
    if (!object) return com::E_POINTER;
    *object = nullptr;
    *object = hostkit::DeviceManager::instance().object().detach();
    // detach hands the reference to the caller; E_FAIL comes when the manager is unavailable.
    return *object ? com::S_OK : com::E_FAIL;
}
