// The options every command on the JTAG chain shares (--cable, --chain, --index, --timeout) and the
// session they open: the cable, the chain found on it and the plug-in's variants attached to it.
#pragma once

#include "command.h"
#include "hostkit/jtag/jtag_session.h"

#include <memory>
#include <string>

namespace vexlo {

struct JtagOptions {
    std::string cable = "sim";
    std::string chain;
    int index = -1; // until --index is given: the first device on the chain this plug-in serves
    int timeout_ms = 3000;
    // Programs, state, reset and user code do not depend on the package: a position whose ID code
    // several variants share gets the first of them. Pin data does, and asks unless they share one.
    hostkit::AmbiguousVariant ambiguous = hostkit::AmbiguousVariant::ask;
};

// Adds --cable, --chain and --timeout; --index too when the command works on one device.
void add_jtag_options(CLI::App* command, JtagOptions& options, bool with_index);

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
