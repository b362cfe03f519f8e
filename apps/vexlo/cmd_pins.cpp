// vexlo pins NAME|INDEX [--kind KIND]: a variant's pins with bank, pair names, flags and the number of
// I/O standards each accepts, asked of the driver's pin objects by member identifier.
#include "command.h"
#include "driver_ref.h"
#include "output.h"
#include "platform/dispatch_call.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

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
constexpr Flag kFlags[] = {
    {"IO", 0x7AEE7},    {"VREF", 0x7AEE9},   {"CLK", 0x7AEE8},    {"SPECIAL", 0x7AEEA},
    {"INPUT", 0x7AEED}, {"DCI+", 0x7AEEE},   {"DCI-", 0x7AEEF},   {"DIFF+", 0x7AEF0},
    {"DIFF-", 0x7AEF1}, {"HDIFF+", 0x7AEF2}, {"HDIFF-", 0x7AEF3}, {"TX", 0x7AEF4},
    {"RX", 0x7AEF5},    {"CLK+", 0x7AEF6},   {"CLK-", 0x7AEF7},   {"DLL", 0x7AEF8},
};

struct Pin {
    int32_t row;
    std::string ball, bank, pair, clock_pair;
    std::vector<std::string> flags;
    int32_t standards;
};

bool has(const Pin& pin, const char* flag) {
    return std::find(pin.flags.begin(), pin.flags.end(), flag) != pin.flags.end();
}

bool of_kind(const Pin& pin, const std::string& kind) {
    if (kind == "all") return true;
    if (kind == "io") return has(pin, "IO");
    if (kind == "clock") return has(pin, "CLK");
    if (kind == "diff") return has(pin, "DIFF+") || has(pin, "DIFF-");
    if (kind == "gxb") return has(pin, "HDIFF+") || has(pin, "HDIFF-");
    if (kind == "special") return has(pin, "SPECIAL");
    return pin.flags.empty(); // other: power, ground, not connected
}

Pin read_pin(com::IDispatch* object, int32_t row) {
    Pin pin{row,
            com::Call<std::string>(object, kGetPinNumber),
            com::Call<std::string>(object, kGetIOBank),
            com::Call<std::string>(object, kGetDifferentialId),
            com::Call<std::string>(object, kGetClkDifferentialId),
            {},
            com::Call<int32_t>(object, kGetIOStandardCount)};
    for (const Flag& flag : kFlags)
        if (com::Call<bool>(object, flag.id)) pin.flags.push_back(flag.name);
    return pin;
}

void run_pins(Context& context, const std::string& which, const std::string& kind) {
    const DriverRef ref = resolve_driver(context, which);
    com::IDispatch* driver = ref.driver.get();
    const int32_t count = com::Call<int32_t>(driver, kGetDevicePinCount);
    std::vector<Pin> pins;
    for (int32_t row = 0; row < count; ++row) {
        const com::DispatchPtr object = com::Call<com::DispatchPtr>(driver, kGetDevicePin, row);
        if (!object) throw UserError(fmt::format("the driver gave no object for pin {} of {}", row, count));
        Pin pin = read_pin(object.get(), row);
        if (of_kind(pin, kind)) pins.push_back(std::move(pin));
    }

    if (context.json) {
        fmt::print("{{\"index\": {}, \"device\": {}, \"pin_count\": {}, \"kind\": {}, \"pins\": [", ref.index,
                   json_escape(ref.name), count, json_escape(kind));
        for (size_t i = 0; i < pins.size(); ++i) {
            const Pin& p = pins[i];
            std::string flags;
            for (const std::string& f : p.flags)
                flags += (flags.empty() ? "" : ", ") + json_escape(f);
            fmt::print("{}{{\"row\": {}, \"ball\": {}, \"bank\": {}, \"pair\": {}, \"clock_pair\": {}, "
                       "\"flags\": [{}], \"standards\": {}}}",
                       i ? ",\n  " : "\n  ", p.row, json_escape(p.ball), json_escape(p.bank),
                       json_escape(p.pair), json_escape(p.clock_pair), flags, p.standards);
        }
        fmt::print("]}}\n");
        return;
    }

    fmt::print("Device {} (index {}): {} pins, {} I/O, {} differential pairs, {} high-speed pairs\n",
               ref.name, ref.index, count, com::Call<int32_t>(driver, kGetDeviceIOCount),
               com::Call<int32_t>(driver, kGetDiffPairCount),
               com::Call<int32_t>(driver, kGetHighSpeedDiffPairCount));
    if (kind != "all") fmt::print("{} pins of kind {}\n", pins.size(), kind);
    if (pins.empty()) return;
    fmt::print("{:>5}  {:<5}  {:<4}  {:<5}  {:<5}  {:>9}  {}\n", "row", "ball", "bank", "pair", "clock",
               "standards", "flags");
    for (const Pin& p : pins) {
        std::string flags;
        for (const std::string& f : p.flags)
            flags += (flags.empty() ? "" : " ") + f;
        fmt::print("{:>5}  {:<5}  {:<4}  {:<5}  {:<5}  {:>9}  {}\n", p.row, p.ball,
                   p.bank.empty() ? "-" : p.bank, p.pair.empty() ? "-" : p.pair,
                   p.clock_pair.empty() ? "-" : p.clock_pair, p.standards, flags.empty() ? "-" : flags);
    }
}

const CommandRegistration registration(24, [](CLI::App& app, Context& context) {
    auto* sub = app.add_subcommand("pins", "list a variant's pins: bank, pair, flags and I/O-standard count");
    static std::string which;
    static std::string kind = "all";
    sub->add_option("device", which, "device name or index")->required();
    sub->add_option("--kind", kind, "only pins of one kind")
        ->check(CLI::IsMember({"all", "io", "clock", "diff", "gxb", "special", "other"}));
    sub->callback([&context] { run_pins(context, which, kind); });
});

} // namespace
} // namespace vexlo
