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
    if (with_index) command->add_option("--index", o.index, "chain index of the device, 0 nearest TDI");
}

std::unique_ptr<hostkit::JtagSession> open_jtag_session(Context& context, const JtagOptions& o) {
    hostkit::Plugin& plugin = context.plugin();
    try {
        return std::make_unique<hostkit::JtagSession>(plugin, o.cable, o.chain,
                                                      std::chrono::milliseconds(o.timeout_ms));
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

const hostkit::ChainPosition& attached_position(const hostkit::JtagSession& session, const JtagOptions& o) {
    const auto& chain = session.chain();
    if (o.index < 0 || static_cast<size_t>(o.index) >= chain.size())
        throw UserError(fmt::format("--index {}: the chain holds {} device{} (0 to {})", o.index,
                                    chain.size(), chain.size() == 1 ? "" : "s",
                                    static_cast<int>(chain.size()) - 1));
    const hostkit::ChainPosition& p = chain[static_cast<size_t>(o.index)];
    if (p.variant) return p;
    if (p.candidates.empty())
        throw UserError(fmt::format("chain index {} ({}) is not a device of this plug-in", o.index,
                                    p.device.idcode ? idcode_text(p.device.idcode) : "no IDCODE"));
    throw UserError(
        fmt::format("chain index {}: {} variants share ID code {} ({}, ...); name one with --chain", o.index,
                    p.candidates.size(), idcode_text(p.device.idcode), p.candidates.front()->name));
}

} // namespace vexlo
