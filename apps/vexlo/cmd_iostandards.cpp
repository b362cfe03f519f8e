// vexlo iostandards NAME|INDEX: the I/O standards a variant allows, with their drive strengths and slew
// rates, asked of the driver and of each standard object by member identifier.
#include "command.h"
#include "driver_ref.h"
#include "output.h"
#include "platform/dispatch_call.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

// The dispatch member identifiers used below: the first two are asked of the driver, the rest of
// each I/O standard object it returns.
constexpr com::DISPID kGetIOStandardCount = 0x7AE7D;
constexpr com::DISPID kGetIOStandard = 0x7AE7E;
constexpr com::DISPID kGetDisplayName = 0x7AEDF;
constexpr com::DISPID kGetParamName = 0x7AEE0;
constexpr com::DISPID kGetSlewCount = 0x7AEE1;
constexpr com::DISPID kGetSlewValue = 0x7AEE2;
constexpr com::DISPID kGetDriveCount = 0x7AEE3;
constexpr com::DISPID kGetDriveStrength = 0x7AEE4;

// One standard's answers are read once up front, so the JSON and the table print the same data.
struct Standard {
    std::string param_name;
    std::string display_name;
    std::vector<std::string> drives;
    std::vector<std::string> slews;
};

// Asks for a count, then for the value at each index from 0 to count-1; a count of zero or below
// gives an empty list.
std::vector<std::string> members(com::IDispatch* standard, com::DISPID count_id, com::DISPID value_id) {
    std::vector<std::string> values;
    const int32_t count = com::Call<int32_t>(standard, count_id);
    for (int32_t i = 0; i < count; ++i)
        values.push_back(com::Call<std::string>(standard, value_id, i));
    return values;
}

Standard read_standard(com::IDispatch* standard) {
    // The braced list follows Standard's field order: parameter name, display name, drive
    // strengths, slew rates.
    return {com::Call<std::string>(standard, kGetParamName),
            com::Call<std::string>(standard, kGetDisplayName),
            members(standard, kGetDriveCount, kGetDriveStrength),
            members(standard, kGetSlewCount, kGetSlewValue)};
}

// Values are joined by single spaces; an empty list prints the placeholder instead, "-" in the
// table.
std::string joined(const std::vector<std::string>& values, const char* empty) {
    if (values.empty()) return empty;
    std::string text;
    for (const std::string& v : values)
        text += (text.empty() ? "" : " ") + v;
    return text;
}

// Unlike a join of ready-made JSON, this escapes each raw string before joining.
std::string json_list(const std::vector<std::string>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + json_escape(values[i]);
    return text + "]";
}

// Every standard is read before anything is printed, so a missing standard object throws before
// any partial output appears.
void run_iostandards(Context& context, const std::string& which) {
    const DriverRef ref = resolve_driver(context, which);
    const int32_t count = com::Call<int32_t>(ref.driver.get(), kGetIOStandardCount);
    std::vector<Standard> standards;
    for (int32_t i = 0; i < count; ++i) {
        const com::DispatchPtr standard = com::Call<com::DispatchPtr>(ref.driver.get(), kGetIOStandard, i);
        // For example, a null object at index 3 of 10 gives "...for I/O standard 3 of 10 of
        // <device>".
        if (!standard)
            throw UserError(fmt::format("the driver gave no object for I/O standard {} of {}", i, count));
        standards.push_back(read_standard(standard.get()));
    }

    if (context.json) {
        fmt::print("{{\"index\": {}, \"device\": {}, \"standards\": [", ref.index, json_escape(ref.name));
        for (size_t i = 0; i < standards.size(); ++i) {
            const Standard& s = standards[i];
            fmt::print("{}{{\"index\": {}, \"name\": {}, \"display_name\": {}, \"drive_strengths\": {}, "
                       "\"slew_rates\": {}}}",
                       i ? ",\n  " : "\n  ", i, json_escape(s.param_name), json_escape(s.display_name),
                       json_list(s.drives), json_list(s.slews));
        }
        fmt::print("]}}\n");
        return;
    }

    // The widths start at the header lengths, "name" (4) and "display name" (12), so the headers
    // always fit. The slew column is fixed at 10, the length of "slew rates".
    size_t name_width = 4, display_width = 12;
    for (const Standard& s : standards) {
        name_width = std::max(name_width, s.param_name.size());
        display_width = std::max(display_width, s.display_name.size());
    }
    // count matches standards.size() here, because every standard was either read or caused a
    // throw.
    fmt::print("Device {} (index {}): {} I/O standards\n", ref.name, ref.index, count);
    // With no standards, only the summary line is printed, with no header.
    if (standards.empty()) return;
    fmt::print("{:>5}  {:<{}}  {:<{}}  {:<10}  {}\n", "index", "name", name_width, "display name",
               display_width, "slew rates", "drive strengths");
    for (size_t i = 0; i < standards.size(); ++i) {
        const Standard& s = standards[i];
        fmt::print("{:>5}  {:<{}}  {:<{}}  {:<10}  {}\n", i, s.param_name, name_width, s.display_name,
                   display_width, joined(s.slews, "-"), joined(s.drives, "-"));
    }
}

const CommandRegistration registration(25, [](CLI::App& app, Context& context) {
    auto* sub =
        app.add_subcommand("iostandards", "list the I/O standards a variant allows, with drives and slews");
    // Static so that the option binding outlives the registration lambda.
    static std::string which;
    sub->add_option("device", which, "device name or index")->required();
    sub->callback([&context] { run_iostandards(context, which); });
});

} // namespace
} // namespace vexlo
