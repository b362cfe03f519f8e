// vexlo pinstates: capture the pin states of one device on the chain (SAMPLE) and print every pin's
// level as the host writes it into the device's boundary-scan entity.
#include "command.h"
#include "jtag_session.h"
#include "output.h"
#include "platform/dispatch_call.h"

#include <chrono>
#include <fmt/core.h>
#include <thread>

namespace vexlo {
namespace {

// Range-checked at registration: 1 to 100000 captures, and 0 to 60000 ms between them.
struct PinStatesOptions {
    JtagOptions jtag;
    int captures = 1;
    int interval_ms = 100;
};

// Codes 0, 1 and 2 print as 0, 1 and toggling. Any other code prints as its number, so 3 prints 3.
std::string level_text(int32_t value) {
    return value == 0 ? "0" : value == 1 ? "1" : value == 2 ? "toggling" : fmt::format("{}", value);
}

// The level and its code as JSON members; null for a pin without a boundary cell.
std::string level_json(bool captured, int32_t value) {
    if (!captured) return "\"level\": null, \"level_code\": null";
    // Uses the same codes as level_text, named low, high and toggling. Any other code gives
    // unknown and keeps the code: level unknown, level_code 3.
    const char* name = value == 0 ? "low" : value == 1 ? "high" : value == 2 ? "toggling" : "unknown";
    return fmt::format("\"level\": \"{}\", \"level_code\": {}", name, value);
}

void run_pinstates(Context& context, const PinStatesOptions& o) {
    using com::Call;
    // A copy, so the caller's options stay as given while the ambiguity rule is set.
    JtagOptions jtag = o.jtag;
    jtag.ambiguous = hostkit::AmbiguousVariant::first_if_same_package; // the balls are the package's
    const auto session = open_jtag_session(context, jtag);
    const hostkit::ChainPosition& position = attached_position(*session, jtag);
    const int index = chain_index(*session, jtag);
    com::IDispatch* device = session->jtag_device(index);
    const com::DispatchPtr entity = Call<com::DispatchPtr>(device, 0x7AEFE);
    if (!entity)
        throw UserError(fmt::format("{} at chain index {}: the driver gives no boundary-scan entity",
                                    position.variant->name, index));
    // The interval is slept only between captures, so 3 captures at 100 ms wait 200 ms in all. The
    // first false return stops the command.
    for (int i = 0; i < o.captures; ++i) {
        if (i) std::this_thread::sleep_for(std::chrono::milliseconds(o.interval_ms));
        if (!Call<bool>(device, 0x7AF0E, entity.get()))
            throw UserError(
                fmt::format("{}: the boundary-scan entity names no SAMPLE instruction or boundary register",
                            position.variant->name));
    }

    struct Row {
        std::string number, name;
        int32_t value;
        bool captured;
    };
    std::vector<Row> rows;
    // Pins are read after all captures, so each level is what the last capture left in the entity.
    // A null pin object is skipped, so rows can be fewer than count.
    const int32_t count = Call<int32_t>(entity.get(), 503467);
    for (int32_t i = 0; i < count; ++i) {
        const com::DispatchPtr pin = Call<com::DispatchPtr>(entity.get(), 503462, i);
        if (!pin) continue;
        rows.push_back({Call<std::string>(pin.get(), 503492), Call<std::string>(pin.get(), 503491),
                        Call<int32_t>(pin.get(), 503497), Call<int32_t>(pin.get(), 503495) > 0});
    }
    // A captured pin with any code other than 1 or 2 is counted as low.
    int high = 0, low = 0, toggling = 0, uncaptured = 0;
    for (const Row& r : rows) {
        if (!r.captured)
            ++uncaptured;
        else if (r.value == 1)
            ++high;
        else if (r.value == 2)
            ++toggling;
        else
            ++low;
    }
    // Uncaptured pins give null level members. No summary counts are printed in JSON.
    if (context.json) {
        fmt::print("{{\"device\": {}, \"index\": {}, \"pins\": [", json_escape(position.variant->name),
                   index);
        for (size_t i = 0; i < rows.size(); ++i)
            fmt::print("{}{{\"pin\": {}, \"name\": {}, {}}}", i ? ",\n  " : "\n  ",
                       json_escape(rows[i].number), json_escape(rows[i].name),
                       level_json(rows[i].captured, rows[i].value));
        fmt::print("\n]}}\n");
        return;
    }
    // The plural s is added only when captures is not 1.
    fmt::print("{} at chain index {}, {} capture{}\n", position.variant->name, index, o.captures,
               o.captures == 1 ? "" : "s");
    fmt::print("{:<6}  {:<20}  {}\n", "pin", "name", "level");
    for (const Row& r : rows)
        fmt::print("{:<6}  {:<20}  {}\n", r.number, r.name, r.captured ? level_text(r.value) : "-");
    fmt::print("{} pins: {} high, {} low, {} toggling, {} without a boundary cell\n", rows.size(), high, low,
               toggling, uncaptured);
}

const CommandRegistration registration(51, [](CLI::App& app, Context& context) {
    // Static so the options outlive this lambda and are still there when the callback runs.
    static PinStatesOptions options;
    auto* sub =
        app.add_subcommand("pinstates", "capture the pin states of a device on the chain and print them");
    add_jtag_options(sub, options.jtag, true);
    sub->add_option("--captures", options.captures,
                    "captures to take; from the second on, a pin that changed reads \"toggling\"")
        ->check(CLI::Range(1, 100000));
    sub->add_option("--interval", options.interval_ms, "milliseconds between captures")
        ->check(CLI::Range(0, 60000));
    sub->footer("Examples:\n  vexlo pinstates\n  vexlo pinstates --chain XC6SLX9,EP2AGX45CU17C4 --index 1\n"
                "  vexlo pinstates --captures 5");
    sub->callback([&context] { run_pinstates(context, options); });
});

} // namespace
} // namespace vexlo
