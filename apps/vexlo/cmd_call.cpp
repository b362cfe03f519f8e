// vexlo call NAME|INDEX MEMBER [ARG...]: invoke any driver member by hexadecimal identifier (or by name)
// and print the typed result and the status. vexlo call --list: the members known by name.
#include "command.h"
#include "driver_ref.h"
#include "hostkit/dispatch_client.h"
#include "hostkit/driver_members.h"
#include "output.h"
#include "platform/variant.h"
#include "usage.h"

#include <algorithm>
#include <cstdlib>
#include <fmt/core.h>

namespace vexlo {
namespace {

struct CallOptions {
    bool list = false;
    std::string device;
    std::string member;
    std::vector<std::string> args;
};

// Picks singular or plural: 0 gives "no arguments", 1 gives "1 argument", 3 gives "3 arguments".
std::string arguments_text(int count) {
    return count == 0 ? "no arguments" : count == 1 ? "1 argument" : fmt::format("{} arguments", count);
}

// In JSON, the first item is prefixed with a newline and indent, and the rest with a comma as
// well, so each member sits on its own line. Group 'A' is reported as device information and every
// other group as other.
void list_members(Context& context) {
    const auto members = hostkit::driver_members();
    if (context.json) {
        std::string items;
        for (const hostkit::DriverMember& m : members)
            items += fmt::format(
                "{}{{\"name\": {}, \"member\": \"{:X}\", \"arguments\": {}, \"result\": \"{}\", "
                "\"group\": \"{}\"}}",
                items.empty() ? "\n  " : ",\n  ", json_escape(m.name), static_cast<unsigned>(m.id),
                m.arguments, m.result, m.group == 'A' ? "device information" : "other");
        fmt::print("{{\"members\": [{}]}}\n", items);
        return;
    }
    // The name column is as wide as the longest member name, so the arguments and result columns
    // line up under the header.
    size_t width = 0;
    for (const hostkit::DriverMember& m : members)
        width = std::max(width, std::string(m.name).size());
    fmt::print("{:<6}  {:<{}}  {:>9}  {}\n", "member", "name", width, "arguments", "result");
    for (const hostkit::DriverMember& m : members)
        fmt::print("{:<6X}  {:<{}}  {:>9}  {}\n", static_cast<unsigned>(m.id), m.name, width, m.arguments,
                   m.result);
}

void run_call(Context& context, const CallOptions& o) {
    if (o.list) {
        // --list refuses a device argument and prints the table without resolving any driver.
        if (!o.device.empty()) throw UsageError("call --list takes no device or member");
        list_members(context);
        return;
    }
    // Without --list, both a device and a member are required before any driver is resolved.
    if (o.device.empty() || o.member.empty())
        throw UsageError("call: a device and a member are needed (or --list for the members)");
    const DriverRef ref = resolve_driver(context, o.device);
    com::DISPID id;
    std::string name;
    // Names are tried first. Only text that matches no known member is read as hexadecimal, e.g.
    // "7AE54" becomes 0x7AE54 and the name stays empty.
    const hostkit::DriverMember* known = hostkit::find_driver_member(o.member);
    if (known) {
        id = known->id;
        name = known->name;
    } else {
        char* end = nullptr;
        id = static_cast<com::DISPID>(std::strtol(o.member.c_str(), &end, 16));
        // strtol stops at the first character that is not a hex digit, so trailing text such as
        // "7AEZ" leaves *end non-zero and is refused. Base 16 also lets strtol accept an optional
        // 0x prefix.
        if (o.member.empty() || !end || *end)
            throw UserError(fmt::format("\"{}\" is no member name or hexadecimal identifier", o.member));
    }
    std::vector<com::Variant> args;
    for (const std::string& a : o.args) {
        try {
            args.push_back(hostkit::parse_argument(a));
        } catch (const std::invalid_argument& e) {
            // Argument parse errors are rethrown as UserError, so they are reported like the
            // command's other input errors, with the parser's own message.
            throw UserError(e.what());
        }
    }
    // The outcome carries the dispatch status, the operation's own scode, the index of an argument
    // that failed, and the result variant; both output forms read all of them.
    const hostkit::CallOutcome out = hostkit::call_member(ref.driver.get(), id, args);
    if (context.json) {
        fmt::print("{{\"device\": {}, \"member\": \"{:X}\", \"name\": {}, \"takes\": {}, \"given\": {}, "
                   "\"status\": \"{}\", \"scode\": \"{}\", \"type\": \"{}\", \"result\": {}}}\n",
                   json_escape(ref.name), static_cast<unsigned>(id), known ? json_escape(name) : "null",
                   known ? fmt::format("{}", known->arguments) : "null", args.size(),
                   hostkit::hex32(uint32_t(out.status)), hostkit::hex32(uint32_t(out.scode)),
                   com::VarTypeName(out.result.vt), json_value(out.result));
    } else {
        fmt::print("{} member {:X}{} on {}\n", out.ok() ? "called" : "failed", static_cast<unsigned>(id),
                   name.empty() ? "" : " (" + name + ")", ref.name);
        fmt::print("  status  {}\n", hostkit::status_text(out.status));
        // DISP_E_EXCEPTION means the member itself failed, so its scode is shown as the real
        // reason.
        if (out.status == com::DISP_E_EXCEPTION)
            fmt::print("  the operation failed with status {}\n", hostkit::status_text(out.scode));
        if (out.status == com::E_NOTIMPL) fmt::print("  no layer of the driver knows this member\n");
        if (out.status == com::DISP_E_BADPARAMCOUNT) {
            if (known)
                fmt::print("  {} takes {}; {} given\n", known->name, arguments_text(known->arguments),
                           args.size());
            else
                fmt::print("  the member takes another number of arguments than the {} given\n", args.size());
        }
        // The printed position is args.size() - arg_err, so arg_err counts from the last argument.
        // With three arguments, arg_err 0 names argument 3 and arg_err 2 names argument 1. The
        // bound keeps an out-of-range arg_err from being printed.
        if ((out.status == com::DISP_E_TYPEMISMATCH || out.status == com::DISP_E_OVERFLOW) &&
            out.arg_err < args.size())
            fmt::print("  argument {} could not be converted\n", args.size() - out.arg_err);
        fmt::print("  result  {} {}\n", com::VarTypeName(out.result.vt), human_value(out.result));
    }
    // Both output forms finish before a failed call becomes exit code exit_failed, so the status
    // is always shown.
    if (!out.ok()) throw ExitCode{exit_failed};
}

const CommandRegistration registration(30, [](CLI::App& app, Context& context) {
    static CallOptions options;
    // A pointer to the static options is captured by value; the callback then reads what CLI11
    // parsed into them.
    CallOptions* o = &options;
    auto* sub = app.add_subcommand("call", "invoke a driver member by hexadecimal identifier or name");
    sub->add_flag("--list", o->list, "list the members known by name, with their arguments and results");
    sub->add_option("device", o->device, "device name or index");
    sub->add_option("member", o->member,
                    "member identifier in hexadecimal (7AE54) or its name (GetDeviceName)");
    sub->add_option("args", o->args, "arguments: int:5 uint:0xFF i64:5 bool:true text:abc, or bare values");
    sub->footer("Examples:\n  vexlo call --list\n  vexlo call 0 7AE54\n  vexlo call EP2AGX45CU17C4 Supports "
                "FPGA\n  vexlo call 0 "
                "3FF text:TarsenDriver");
    sub->callback([&context, o] { run_call(context, *o); });
});

} // namespace
} // namespace vexlo
