// vexlo pins NAME|INDEX [--kind KIND,...] [--bank BANK,...]: a variant's pins with their names in the
// boundary-scan description, bank, pair names, flags and the number of I/O standards each accepts, asked
// of the driver's pin objects by member identifier. Field names are those of `vexlo pinstates`.
#include "command.h"
#include "driver_ref.h"
#include "hostkit/bsdl/driver_export.h"
#include "output.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"
#include "usage.h"

#include <fmt/core.h>
#include <map>
#include <set>

namespace vexlo {
namespace {

// Member identifiers passed to com::Call. The first five are asked of the driver, the rest of each
// pin object the driver hands out.
constexpr com::DISPID kGetDevicePinCount = 0x7AE71;
constexpr com::DISPID kGetDeviceIOCount = 0x7AE72;
constexpr com::DISPID kGetDevicePin = 0x7AE73;
constexpr com::DISPID kGetDiffPairCount = 0x7AE7B;
constexpr com::DISPID kGetHighSpeedDiffPairCount = 0x7AE7C;
constexpr com::DISPID kGetPinNumber = 0x7AEE5;
constexpr com::DISPID kGetIOBank = 0x7AEE6;
constexpr com::DISPID kGetIOStandardCount = 0x7AEEB;
constexpr com::DISPID kGetDifferentialId = 0x7AEF9;
constexpr com::DISPID kGetClkDifferentialId = 0x7AEFA;

// The pin's flags in the order of its option bits, each with the member that answers it.
struct Flag {
    const char* name;
    com::DISPID id;
};
// read_pin walks this table in order, so a pin's flags keep this order. of_kind and both outputs
// match on these exact names.
constexpr Flag kFlags[] = {
    {"IO", 0x7AEE7},    {"VREF", 0x7AEE9},   {"CLK", 0x7AEE8},    {"SPECIAL", 0x7AEEA},
    {"INPUT", 0x7AEED}, {"DCI+", 0x7AEEE},   {"DCI-", 0x7AEEF},   {"DIFF+", 0x7AEF0},
    {"DIFF-", 0x7AEF1}, {"HDIFF+", 0x7AEF2}, {"HDIFF-", 0x7AEF3}, {"TX", 0x7AEF4},
    {"RX", 0x7AEF5},    {"CLK+", 0x7AEF6},   {"CLK-", 0x7AEF7},   {"DLL", 0x7AEF8},
};

// One pin as read: row is its index in the driver's pin list, ball its pin number, name is filled
// later from the boundary-scan description, and standards is the I/O-standard count.
struct Pin {
    int32_t row;
    std::string ball, name, bank, pair, clock_pair;
    std::vector<std::string> flags;
    int32_t standards;
};

// Exact, case-sensitive comparison against the names in kFlags.
bool has(const Pin& pin, const char* flag) {
    return std::find(pin.flags.begin(), pin.flags.end(), flag) != pin.flags.end();
}

// Any kind not tested here, including other, falls to the last line and selects pins with no flag
// at all. For example, a pin flagged IO CLK matches io and clock but not other.
bool of_kind(const Pin& pin, const std::string& kind) {
    if (kind == "all") return true;
    if (kind == "io") return has(pin, "IO");
    if (kind == "clock") return has(pin, "CLK");
    if (kind == "diff") return has(pin, "DIFF+") || has(pin, "DIFF-");
    if (kind == "gxb") return has(pin, "HDIFF+") || has(pin, "HDIFF-");
    if (kind == "special") return has(pin, "SPECIAL");
    return pin.flags.empty(); // other: power, ground, not connected
}

// Fields follow Pin's declaration order, and a braced list is evaluated left to right. So the
// object is asked number, bank, pair, clock pair and standard count in that order, then once per
// flag.
Pin read_pin(com::IDispatch* object, int32_t row) {
    Pin pin{row,
            com::Call<std::string>(object, kGetPinNumber),
            {},
            com::Call<std::string>(object, kGetIOBank),
            com::Call<std::string>(object, kGetDifferentialId),
            com::Call<std::string>(object, kGetClkDifferentialId),
            {},
            com::Call<int32_t>(object, kGetIOStandardCount)};
    // All 16 flag members are asked, so each pin costs 21 calls on its object.
    for (const Flag& flag : kFlags)
        if (com::Call<bool>(object, flag.id)) pin.flags.push_back(flag.name);
    return pin;
}

// The boundary-scan description's name of each ball (CONF_DONE, TDI, IOV13); none when the driver has
// no description for the variant.
std::map<std::string, std::string> scan_names(com::IDispatch* driver) {
    std::map<std::string, std::string> names;
    try {
        // A BsdlError only prints a note, and the pins are then listed with no scan names. On a
        // repeated ball number, emplace keeps the first name.
        for (const hostkit::bsdl::Pin& p : hostkit::bsdl::read_driver_bsdl(driver).entity.pins)
            names.emplace(p.number, p.name);
    } catch (const hostkit::bsdl::BsdlError& e) {
        note(fmt::format("pin names left out: {}", e.what()));
    }
    return names;
}

// A bank given as its name (3A) or as its number alone (3: 3A, 3B, ...).
bool in_bank(const Pin& pin, const std::string& bank) {
    // A full match, ignoring case, is tried first.
    if (platform::SameTextIgnoringCase(pin.bank, bank)) return true;
    // Otherwise bank must be all digits, and pin.bank must start with it and go on with a
    // non-digit. So bank 3 matches 3A and 3B but not 33 or 13; a bare 3 already matched above.
    const bool number = !bank.empty() && bank.find_first_not_of("0123456789") == std::string::npos;
    return number && pin.bank.size() > bank.size() && pin.bank.compare(0, bank.size(), bank) == 0 &&
           !std::isdigit(static_cast<unsigned char>(pin.bank[bank.size()]));
}

// A pin passes when it matches any of the kinds and, if banks is not empty, any of the banks.
struct PinFilter {
    std::vector<std::string> kinds = {"all"};
    std::vector<std::string> banks; // any bank when empty
};

bool wanted(const Pin& pin, const PinFilter& filter) {
    bool kind = false;
    for (const std::string& k : filter.kinds)
        kind = kind || of_kind(pin, k);
    if (!kind) return false;
    if (filter.banks.empty()) return true;
    for (const std::string& b : filter.banks)
        if (in_bank(pin, b)) return true;
    return false;
}

// Puts separator between items but not before the first: {a, b} with ", " gives "a, b".
std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

void run_pins(Context& context, const std::string& which, const PinFilter& filter) {
    const DriverRef ref = resolve_driver(context, which);
    com::IDispatch* driver = ref.driver.get();
    // count bounds the row loop. Pins the filter drops are still read, so their banks are
    // collected.
    const int32_t count = com::Call<int32_t>(driver, kGetDevicePinCount);
    const std::map<std::string, std::string> names = scan_names(driver);
    std::vector<Pin> pins;
    std::set<std::string> banks;
    for (int32_t row = 0; row < count; ++row) {
        const com::DispatchPtr object = com::Call<com::DispatchPtr>(driver, kGetDevicePin, row);
        if (!object) throw UserError(fmt::format("the driver gave no object for pin {} of {}", row, count));
        Pin pin = read_pin(object.get(), row);
        if (const auto name = names.find(pin.ball); name != names.end()) pin.name = name->second;
        // Banks come from every pin, not only the wanted ones, so the check below sees all of the
        // variant's banks.
        if (!pin.bank.empty()) banks.insert(pin.bank);
        if (wanted(pin, filter)) pins.push_back(std::move(pin));
    }
    // A bank the variant does not have is a mistake, not an empty list.
    for (const std::string& b : filter.banks) {
        bool known = false;
        for (const std::string& have : banks)
            known = known || in_bank(Pin{0, {}, {}, have, {}, {}, {}, 0}, b);
        if (!known)
            throw UsageError(fmt::format("--bank {}: {} has no such bank (its banks: {})", b, ref.name,
                                         joined({banks.begin(), banks.end()}, ", ")));
    }
    const std::string kinds = joined(filter.kinds, ","), bank_list = joined(filter.banks, ",");

    // pin_count is the driver's total, while pins holds only the filtered ones. Strings go through
    // json_escape and are written as it returns them.
    if (context.json) {
        std::vector<std::string> kind_items, bank_items;
        for (const std::string& k : filter.kinds)
            kind_items.push_back(json_escape(k));
        for (const std::string& b : filter.banks)
            bank_items.push_back(json_escape(b));
        fmt::print("{{\"index\": {}, \"device\": {}, \"pin_count\": {}, \"kind\": [{}], \"bank\": [{}], "
                   "\"pins\": [",
                   ref.index, json_escape(ref.name), count, joined(kind_items, ", "),
                   joined(bank_items, ", "));
        // The separator goes before every element but the first, which puts one pin on each line.
        for (size_t i = 0; i < pins.size(); ++i) {
            const Pin& p = pins[i];
            std::string flags;
            for (const std::string& f : p.flags)
                flags += (flags.empty() ? "" : ", ") + json_escape(f);
            fmt::print("{}{{\"row\": {}, \"pin\": {}, \"name\": {}, \"bank\": {}, \"pair\": {}, "
                       "\"clock_pair\": {}, \"flags\": [{}], \"standards\": {}}}",
                       i ? ",\n  " : "\n  ", p.row, json_escape(p.ball), json_escape(p.name),
                       json_escape(p.bank), json_escape(p.pair), json_escape(p.clock_pair), flags,
                       p.standards);
        }
        fmt::print("]}}\n");
        return;
    }

    // The I/O and pair counts are asked of the driver only here, for the text header.
    fmt::print("Device {} (index {}): {} pins, {} I/O, {} differential pairs, {} high-speed pairs\n",
               ref.name, ref.index, count, com::Call<int32_t>(driver, kGetDeviceIOCount),
               com::Call<int32_t>(driver, kGetDiffPairCount),
               com::Call<int32_t>(driver, kGetHighSpeedDiffPairCount));
    // The filtered-count line appears only when a filter narrows the list. kinds equals all only
    // when all is the sole kind given.
    if (kinds != "all" || !filter.banks.empty())
        fmt::print("{} pins{}{}\n", pins.size(), kinds != "all" ? " of kind " + kinds : "",
                   filter.banks.empty() ? "" : " in bank " + bank_list);
    if (pins.empty()) return;
    // Fixed-width columns; an empty field prints as -.
    fmt::print("{:>5}  {:<5}  {:<12}  {:<4}  {:<5}  {:<5}  {:>9}  {}\n", "row", "pin", "name", "bank", "pair",
               "clock", "standards", "flags");
    for (const Pin& p : pins) {
        std::string flags;
        for (const std::string& f : p.flags)
            flags += (flags.empty() ? "" : " ") + f;
        fmt::print("{:>5}  {:<5}  {:<12}  {:<4}  {:<5}  {:<5}  {:>9}  {}\n", p.row, p.ball,
                   p.name.empty() ? "-" : p.name, p.bank.empty() ? "-" : p.bank,
                   p.pair.empty() ? "-" : p.pair, p.clock_pair.empty() ? "-" : p.clock_pair, p.standards,
                   flags.empty() ? "-" : flags);
    }
}

const CommandRegistration registration(24, [](CLI::App& app, Context& context) {
    auto* sub = app.add_subcommand("pins", "list a variant's pins: bank, pair, flags and I/O-standard count");
    // Static so which and filter stay alive until the callback runs after parsing.
    static std::string which;
    static PinFilter filter;
    sub->add_option("device", which, "device name or index")->required();
    // Values are split on commas, and each is checked against the kinds of_kind tests.
    sub->add_option("--kind", filter.kinds, "only pins of these kinds (a list: io,clock)")
        ->delimiter(',')
        ->check(CLI::IsMember({"all", "io", "clock", "diff", "gxb", "special", "other"}));
    sub->add_option("--bank", filter.banks, "only pins of these banks: a name (3A) or a number (3: 3A, 3B)")
        ->delimiter(',');
    sub->footer("Examples:\n"
                "  vexlo pins EP2AGX45CU17C4 --kind clock,special\n"
                "  vexlo pins 0 --bank 3 --json");
    sub->callback([&context] { run_pins(context, which, filter); });
});

} // namespace
} // namespace vexlo
