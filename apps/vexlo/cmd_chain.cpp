// vexlo chain: the devices on the JTAG chain: index, ID code, instruction length, matched variant and,
// for the plug-in's devices, whether each is configured.
#include "command.h"
#include "device_target.h"
#include "jtag_session.h"
#include "output.h"
#include "platform/dispatch_call.h"

#include <fmt/core.h>
#include <optional>
#include <vector>

namespace vexlo {
namespace {

// The variant a person named or the ID code fixes; one taken only to ask the die its state is not.
const hostkit::Variant* matched(const hostkit::ChainPosition& p) {
    return p.taken_first ? nullptr : p.variant;
}

// Text for the variant column. It is the matched variant's name, or else why there is no match.
// With no candidates, a non-zero ID code means another maker's device and zero means the device
// gave none. With several candidates, they are counted and the first is offered as an example.
std::string match_text(const hostkit::ChainPosition& p) {
    if (matched(p)) return p.variant->name;
    if (p.candidates.empty()) return p.device.idcode ? "(not a device of this plug-in)" : "(no IDCODE)";
    const std::string which = p.named.empty() ? "share this ID code" : "match \"" + p.named + "\"";
    return fmt::format("({} variants {}, e.g. {}; name one with --chain)", p.candidates.size(), which,
                       p.candidates.front()->name);
}

// The configuration state of each device the plug-in serves (asked of any variant of its die: every
// package answers the same); nullopt for other makers' devices.
std::vector<std::optional<int32_t>> states(const hostkit::JtagSession& session) {
    // Holds one entry per chain position, in chain order, so state[i] lines up with chain[i] in
    // run_chain.
    std::vector<std::optional<int32_t>> out;
    for (size_t i = 0; i < session.chain().size(); ++i) {
        const hostkit::ChainPosition& p = session.chain()[i];
        // Positions without a driver get an empty optional instead of a query.
        if (!p.driver) {
            out.emplace_back();
            continue;
        }
        try {
            out.emplace_back(com::Call<int32_t>(p.driver.get(), 0x7AFEB));
        } catch (const com::DispatchError& e) {
            // One failed query stops the whole listing, and the message names the chain index that
            // failed.
            throw UserError(fmt::format("state query of chain index {} failed: {}", i, e.what()));
        }
    }
    return out;
}

void run_chain(Context& context, JtagOptions o) {
    // Forcing AmbiguousVariant::first lets the session open even when several variants share an ID
    // code, so every die can be asked its state. matched() then hides those picks from the output.
    o.ambiguous = hostkit::AmbiguousVariant::first;
    const auto session = open_jtag_session(context, o);
    const auto& chain = session->chain();
    // States are gathered before anything is printed, so a failed query aborts before a partial
    // table appears.
    const std::vector<std::optional<int32_t>> state = states(*session);
    if (context.json) {
        fmt::print("{{\"cable\": {}, \"devices\": [", json_escape(session->channel().tap().cable().name()));
        for (size_t i = 0; i < chain.size(); ++i) {
            const hostkit::ChainPosition& p = chain[i];
            std::string candidates;
            for (const hostkit::Variant* v : p.candidates)
                candidates += (candidates.empty() ? "" : ", ") + json_escape(v->name);
            // The first entry starts with a newline and later ones with a comma. state_json
            // supplies the state fields; a device the plug-in does not serve gets all three as
            // null.
            fmt::print("{}{{\"index\": {}, \"idcode\": \"{}\", \"ir_length\": {}, \"variant\": {}, "
                       "\"candidates\": [{}], {}}}",
                       i ? ",\n  " : "\n  ", i, idcode_text(p.device.idcode), p.device.ir_length,
                       matched(p) ? json_escape(p.variant->name) : "null", candidates,
                       state[i] ? state_json(*state[i])
                                : "\"state\": null, \"state_code\": null, \"configured\": null");
        }
        fmt::print("\n]}}\n");
        return;
    }
    // The header and the rows share one format string so the columns align; an ID code of zero
    // prints as "-".
    fmt::print("{:>5}  {:<10}  {:>2}  {:<14}  {}\n", "index", "ID code", "IR", "state", "variant");
    for (size_t i = 0; i < chain.size(); ++i) {
        const hostkit::ChainPosition& p = chain[i];
        fmt::print("{:>5}  {:<10}  {:>2}  {:<14}  {}\n", i,
                   p.device.idcode ? idcode_text(p.device.idcode) : "-", p.device.ir_length,
                   state[i] ? state_text(*state[i]) : "-", match_text(p));
    }
    // The plural s is dropped only for exactly one device.
    fmt::print("{} device{} on {} (index 0 nearest TDI)\n", chain.size(), chain.size() == 1 ? "" : "s",
               session->channel().tap().cable().name());
}

const CommandRegistration registration(50, [](CLI::App& app, Context& context) {
    static JtagOptions options;
    auto* sub = app.add_subcommand("chain",
                                   "list the JTAG chain: index, ID code, instruction length, state, variant");
    add_jtag_options(sub, options, false);
    sub->footer("Examples:\n  vexlo chain\n  vexlo chain --chain EP2AGX95EF29C5,XC6SLX9,EP2AGX45CU17I5\n"
                "  vexlo chain --cable remote_bitbang://127.0.0.1:3335 --chain EP2AGX45CU17C4");
    sub->callback([&context] { run_chain(context, options); });
});

} // namespace
} // namespace vexlo
