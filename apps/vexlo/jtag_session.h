// The options every command on the JTAG chain shares (--cable, --chain, --index, --timeout, --setup) and
// the session they open: the cable, the chain found on it and the plug-in's variants attached to it.
// A setting not on the command line comes from the setup --setup names, then the environment
// (VEXLO_CABLE, VEXLO_CHAIN), then the defaults of the user's vexlo.ini (user_config.h).
#pragma once

#include "command.h"
#include "hostkit/jtag/jtag_session.h"

#include <memory>
#include <string>
#include <vector>

namespace vexlo {

struct JtagOptions {
    std::string cable = "sim";
    std::string chain;
    int index = -1; // until --index is given: the first device on the chain this plug-in serves
    int timeout_ms = 3000;
    std::string setup; // --setup: a named setup of the user's vexlo.ini
    // Where each setting came from, for --verbose ("cable remote_bitbang://... (VEXLO_CABLE)").
    std::vector<std::string> origins;
    // Programs, state, reset and user code do not depend on the package: a position whose ID code
    // several variants share gets the first of them. Pin data does, and asks unless they share one.
    hostkit::AmbiguousVariant ambiguous = hostkit::AmbiguousVariant::ask;
};

// Adds --cable/-c, --chain, --timeout and --setup; --index/-i too when the command works on one device.
// Once the command line is parsed, what it did not give is filled in as resolve_jtag_options does.
void add_jtag_options(CLI::App* command, JtagOptions& options, bool with_index);

// Which settings the command line gave.
struct GivenJtagOptions {
    bool cable = false, chain = false, index = false, timeout = false;
};

// Fills what the command line did not give: from the setup named by options.setup, the environment,
// then the user's vexlo.ini defaults. UsageError for a setup that is not there; UserError for a
// vexlo.ini that cannot be read.
void resolve_jtag_options(JtagOptions& options, const GivenJtagOptions& given);

// Opens the session; a cable, chain or name problem becomes a UserError of one line.
std::unique_ptr<hostkit::JtagSession> open_jtag_session(Context& context, const JtagOptions& options);

// The index --index gives, or the first position whose ID code is a variant of this plug-in.
int chain_index(const hostkit::JtagSession& session, const JtagOptions& options);

// The position at chain_index(), with a variant attached; UserError saying what to do otherwise.
// Says on stderr which variant was taken when several shared the ID code.
const hostkit::ChainPosition& attached_position(const hostkit::JtagSession& session,
                                                const JtagOptions& options);

// "0x025120DD"
std::string idcode_text(uint32_t idcode);

} // namespace vexlo
