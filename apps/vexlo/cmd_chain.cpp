// vexlo chain: the devices on the JTAG chain: index, ID code, instruction length, matched variant.
#include "command.h"
#include "jtag_session.h"
#include "output.h"

#include <fmt/core.h>

namespace vexlo {
namespace {

std::string match_text(const hostkit::ChainPosition& p) {
    if (p.variant) return p.variant->name;
    if (p.candidates.empty()) return p.device.idcode ? "(not a device of this plug-in)" : "(no IDCODE)";
    const std::string which = p.named.empty() ? "share this ID code" : "match \"" + p.named + "\"";
    return fmt::format("({} variants {}, e.g. {}; name one with --chain)", p.candidates.size(), which,
                       p.candidates.front()->name);
}

void run_chain(Context& context, const JtagOptions& o) {
    const auto session = open_jtag_session(context, o);
    const auto& chain = session->chain();
    if (context.json) {
        fmt::print("{{\"cable\": {}, \"devices\": [", json_escape(session->channel().tap().cable().name()));
        for (size_t i = 0; i < chain.size(); ++i) {
            const hostkit::ChainPosition& p = chain[i];
            std::string candidates;
            for (const hostkit::Variant* v : p.candidates)
                candidates += (candidates.empty() ? "" : ", ") + json_escape(v->name);
            fmt::print("{}{{\"index\": {}, \"idcode\": \"{}\", \"ir_length\": {}, \"variant\": {}, "
                       "\"candidates\": [{}]}}",
                       i ? ",\n  " : "\n  ", i, idcode_text(p.device.idcode), p.device.ir_length,
                       p.variant ? json_escape(p.variant->name) : "null", candidates);
        }
        fmt::print("\n]}}\n");
        return;
    }
    fmt::print("{:>5}  {:<10}  {:>2}  {}\n", "index", "ID code", "IR", "variant");
    for (size_t i = 0; i < chain.size(); ++i) {
        const hostkit::ChainPosition& p = chain[i];
        fmt::print("{:>5}  {:<10}  {:>2}  {}\n", i, p.device.idcode ? idcode_text(p.device.idcode) : "-",
                   p.device.ir_length, match_text(p));
    }
    fmt::print("{} device{} on {} (index 0 nearest TDI)\n", chain.size(), chain.size() == 1 ? "" : "s",
               session->channel().tap().cable().name());
}

const CommandRegistration registration(50, [](CLI::App& app, Context& context) {
    static JtagOptions options;
    auto* sub =
        app.add_subcommand("chain", "list the JTAG chain: index, ID code, instruction length, variant");
    add_jtag_options(sub, options, false);
    sub->footer("Examples:\n  vexlo chain\n  vexlo chain --chain EP2AGX95EF29C5,XC6SLX9,EP2AGX45CU17I5\n"
                "  vexlo chain --cable remote_bitbang://127.0.0.1:3335 --chain EP2AGX45CU17C4");
    sub->callback([&context] { run_chain(context, options); });
});

} // namespace
} // namespace vexlo
