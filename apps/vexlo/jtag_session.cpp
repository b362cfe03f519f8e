/*
 * Declares the options shared by JTAG commands, fills in what the command line left out, opens the
 * session and picks the chain position a command works on. add_jtag_options registers a task that
 * runs once parsing ends and calls resolve_jtag_options with what was actually typed. That call
 * fills each setting and records its origin in o.origins. open_jtag_session prints those origins
 * under --verbose and turns hostkit's errors into UserError. chain_index and attached_position
 * need the opened session, and the second builds on the first.
 */
#include "jtag_session.h"

#include "output.h"
#include "usage.h"
#include "user_config.h"

#include <cstdlib>
#include <fmt/core.h>

namespace vexlo {

void add_jtag_options(CLI::App* command, JtagOptions& o, bool with_index) {
    command->add_option("-c,--cable", o.cable,
                        "sim (in-process simulated chain) or remote_bitbang://HOST:PORT [env VEXLO_CABLE]");
    command->add_option("--chain", o.chain,
                        "devices from TDI to TDO, comma-separated: names the variant of each position; for "
                        "sim also the simulated chain (default: EP2AGX45CU17C4) [env VEXLO_CHAIN]");
    command->add_option("--timeout", o.timeout_ms, "milliseconds to wait for a remote cable before giving up")
        ->check(CLI::Range(1, 600000));
    command->add_option(
        "--setup", o.setup,
        "NAME: the cable, chain, index and timeout of a named setup in " +
            (user_config_folder().empty() ? std::string("~/.config/vexlo/") : user_config_folder()) +
            "vexlo.ini");
    // Only one-device commands get --index. The validator refuses a leading minus, so no typed
    // value can collide with the -1 that means the first device of this plug-in.
    if (with_index)
        command
            ->add_option(
                "-i,--index", o.index,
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
    // Runs after the whole line is parsed. It holds o by reference, so the JtagOptions must
    // outlive parsing, and it does nothing unless this command was the one invoked.
    after_parse([command, &o, with_index] {
        if (!command->parsed()) return;
        // count() separates typed from default: "--cable sim" typed out still counts as given, and
        // a setup or VEXLO_CABLE cannot override it.
        resolve_jtag_options(o,
                             {command->count("--cable") > 0, command->count("--chain") > 0,
                              with_index && command->count("--index") > 0, command->count("--timeout") > 0});
    });
}

void resolve_jtag_options(JtagOptions& o, const GivenJtagOptions& given) {
    // Cleared so that a second call does not repeat origins.
    o.origins.clear();
    const UserConfig config = read_user_config();
    const JtagSettings* setup = nullptr;
    // An unknown setup is a UsageError that offers the nearest name, else the known names, else
    // says that the file has none.
    if (!o.setup.empty()) {
        setup = config.setup(o.setup);
        if (!setup) {
            const std::vector<std::string> names = config.setup_names();
            std::string known;
            for (const std::string& n : names)
                known += (known.empty() ? "" : ", ") + n;
            const std::string near = nearest_word(o.setup, names);
            throw UsageError(fmt::format(
                "--setup {}: no such setup in {}{}", o.setup,
                config.path.empty() ? "the user's vexlo.ini (neither XDG_CONFIG_HOME nor HOME is set)"
                                    : config.path,
                !near.empty()   ? fmt::format("; did you mean \"{}\"?", near)
                : known.empty() ? std::string(" (it has none)")
                                : " (it has " + known + ")"));
        }
    }
    const std::string setup_origin = "setup " + o.setup + " of " + config.path;
    const std::string file_origin = config.path;
    // The first source that has the value, strongest first.
    auto take_text = [&](std::string& value, bool on_command_line, const char* name,
                         const std::optional<std::string>& from_setup, const char* variable,
                         const std::optional<std::string>& from_file) {
        std::string origin = "command line";
        // The empty branch keeps the typed value and the "command line" origin.
        if (on_command_line) {
        } else if (setup && from_setup) {
            value = *from_setup, origin = setup_origin;
        } else if (const char* env = variable ? std::getenv(variable) : nullptr; env && *env) {
            value = env, origin = variable;
        } else if (from_file) {
            value = *from_file, origin = file_origin;
        } else {
            origin = "default";
        }
        // With no source at all, cable keeps "sim" and records "cable sim (default)"; an empty
        // chain prints as "".
        o.origins.push_back(fmt::format("{} {} ({})", name, value.empty() ? "\"\"" : value, origin));
    };
    // Numbers have no environment variable, so the order is command line, setup, file, default. A
    // negative index prints as "first".
    auto take_number = [&](int& value, bool on_command_line, const char* name,
                           const std::optional<int>& from_setup, const std::optional<int>& from_file) {
        std::string origin = "command line";
        if (on_command_line) {
        } else if (setup && from_setup) {
            value = *from_setup, origin = setup_origin;
        } else if (from_file) {
            value = *from_file, origin = file_origin;
        } else {
            origin = "default";
        }
        o.origins.push_back(
            fmt::format("{} {} ({})", name, value < 0 ? "first" : std::to_string(value), origin));
    };
    // Without a setup, s refers to an empty JtagSettings. Its fields are not used then, since both
    // lambdas test setup first.
    const JtagSettings none;
    const JtagSettings& s = setup ? *setup : none;
    // The order of these calls is the order of the --verbose origin lines.
    take_text(o.cable, given.cable, "cable", s.cable, "VEXLO_CABLE", config.defaults.cable);
    take_text(o.chain, given.chain, "chain", s.chain, "VEXLO_CHAIN", config.defaults.chain);
    take_number(o.index, given.index, "index", s.index, config.defaults.index);
    take_number(o.timeout_ms, given.timeout, "timeout", s.timeout_ms, config.defaults.timeout_ms);
}

std::unique_ptr<hostkit::JtagSession> open_jtag_session(Context& context, const JtagOptions& o) {
    hostkit::Plugin& plugin = context.plugin();
    // Printed before opening, so they show even when the cable fails.
    for (const std::string& origin : o.origins)
        detail(origin);
    // These three exception kinds become UserError with the same message; any other exception
    // passes through.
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
    // At most six names are listed: ten candidates give six names and " and 4 more".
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
    // A given index is only range-checked; attached_position decides whether that position belongs
    // to this plug-in.
    if (o.index >= 0) {
        if (static_cast<size_t>(o.index) >= chain.size())
            throw UserError(fmt::format("--index {}: the chain holds {} device{} (0 to {})", o.index,
                                        chain.size(), chain.size() == 1 ? "" : "s",
                                        static_cast<int>(chain.size()) - 1));
        return o.index;
    }
    // Otherwise the first position with any candidate variant is taken. If none has one, the error
    // lists each ID code, or "none" for an empty chain.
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
    // taken_first marks an ID code shared by several variants where the first was taken. That is
    // only a note, silenced by --quiet.
    if (p.variant) {
        if (p.taken_first)
            note(fmt::format("chain index {}: ID code {} fits {} variants; taking {} (--chain names another)",
                             index, idcode_text(p.device.idcode), p.candidates.size(), p.variant->name));
        return p;
    }
    // Without a variant, either nothing fits, or several candidates remain and --chain must choose
    // between them.
    if (p.candidates.empty())
        throw UserError(fmt::format("chain index {} ({}) is not a device of this plug-in", index,
                                    p.device.idcode ? idcode_text(p.device.idcode) : "no IDCODE"));
    throw UserError(fmt::format("chain index {}: ID code {} fits {} variants ({}); name one with --chain "
                                "(its package is enough)",
                                index, idcode_text(p.device.idcode), p.candidates.size(),
                                names_text(p.candidates)));
}

} // namespace vexlo
