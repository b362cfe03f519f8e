#include "jtag_session.h"

#include <fmt/core.h>

namespace vexlo {

void add_jtag_options(CLI::App* command, JtagOptions& o, bool with_index) {
    command->add_option("--cable", o.cable, "sim (in-process simulated chain) or remote_bitbang://HOST:PORT");
    command->add_option("--chain", o.chain,
                        "devices from TDI to TDO, comma-separated: names the variant of each position; for "
                        "sim also the simulated chain (default: EP2AGX45CU17C4)");
    command->add_option("--timeout", o.timeout_ms, "milliseconds to wait for a remote cable before giving up")
        ->check(CLI::Range(1, 600000));
    if (with_index)
        command
            ->add_option(
                "--index", o.index,
                "chain index of the device, 0 nearest TDI (default: the first device of this plug-in)")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    // Said plainly: CLI11's range message prints the largest double.
                    if (!text.empty() && text[0] == '-')
                        return text + " is negative; chain indexes count from 0, nearest TDI";
                    return {};
                },
                "INDEX"))
            ->default_str("first");
}

std::unique_ptr<hostkit::JtagSession> open_jtag_session(Context& context, const JtagOptions& o) {
    hostkit::Plugin& plugin = context.plugin();
    try {
        return std::make_unique<hostkit::JtagSession>(plugin, o.cable, o.chain,
                                                      std::chrono::milliseconds(o.timeout_ms), o.ambiguous);
    } catch (const hostkit::CableError& e) {
        throw UserError(e.what());
    } catch (const std::invalid_argument& e) {
        throw UserError(e.what());
    } catch (const std::runtime_error& e) {
        throw UserError(e.what());
    }
}

std::string idcode_text(uint32_t idcode) {
    return fmt::format("0x{:08X}", idcode);
}

namespace {

std::string names_text(const std::vector<const hostkit::Variant*>& variants) {
    constexpr size_t shown = 6;
    std::string text;
    for (size_t i = 0; i < variants.size() && i < shown; ++i)
        text += (i ? ", " : "") + variants[i]->name;
    if (variants.size() > shown) text += fmt::format(" and {} more", variants.size() - shown);
    return text;
}

} // namespace

int chain_index(const hostkit::JtagSession& session, const JtagOptions& o) {
    const auto& chain = session.chain();
    if (o.index >= 0) {
        if (static_cast<size_t>(o.index) >= chain.size())
            throw UserError(fmt::format("--index {}: the chain holds {} device{} (0 to {})", o.index,
                                        chain.size(), chain.size() == 1 ? "" : "s",
                                        static_cast<int>(chain.size()) - 1));
        return o.index;
    }
    for (size_t i = 0; i < chain.size(); ++i)
        if (!chain[i].candidates.empty()) return static_cast<int>(i);
    std::string ids;
    for (const hostkit::ChainPosition& p : chain)
        ids += (ids.empty() ? "" : ", ") + (p.device.idcode ? idcode_text(p.device.idcode) : "no IDCODE");
    throw UserError(fmt::format("no device of this plug-in on the chain ({} device{}: {})", chain.size(),
                                chain.size() == 1 ? "" : "s", ids.empty() ? "none" : ids));
}

const hostkit::ChainPosition& attached_position(const hostkit::JtagSession& session, const JtagOptions& o) {
    const int index = chain_index(session, o);
    const hostkit::ChainPosition& p = session.chain()[static_cast<size_t>(index)];
    if (p.variant) {
        if (p.taken_first)
            fmt::print(stderr,
                       "vexlo: chain index {}: ID code {} fits {} variants; taking {} (--chain names "
                       "another)\n",
                       index, idcode_text(p.device.idcode), p.candidates.size(), p.variant->name);
        return p;
    }
    if (p.candidates.empty())
        throw UserError(fmt::format("chain index {} ({}) is not a device of this plug-in", index,
                                    p.device.idcode ? idcode_text(p.device.idcode) : "no IDCODE"));
    throw UserError(fmt::format("chain index {}: ID code {} fits {} variants ({}); name one with --chain "
                                "(its package is enough)",
                                index, idcode_text(p.device.idcode), p.candidates.size(),
                                names_text(p.candidates)));
}

} // namespace vexlo
