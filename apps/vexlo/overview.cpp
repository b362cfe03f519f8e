// `vexlo` alone: what the plug-in offers, the device on the default (in-process simulated) chain and
// what to try next.
#include "command.h"
#include "device_target.h"
#include "output.h"
#include "platform/dispatch_call.h"
#include "usage.h"

#include <algorithm>
#include <cctype>
#include <fmt/core.h>

namespace vexlo {

namespace {

// The packages the variants come in, in the order of the first variant of each, with their pin counts.
struct PackageSummary {
    // Packages are keyed by the text from call 0x7AE60. The name and pins come from the first
    // driver with that key and are not compared for later ones.
    std::string id;
    std::string name;
    int32_t pins;
    // The number of drivers whose key matched, at least 1.
    int32_t variants;
};

std::vector<PackageSummary> summarise_packages(hostkit::Plugin& plugin, int32_t count) {
    std::vector<PackageSummary> packages;
    for (int32_t i = 0; i < count; ++i) {
        com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(i));
        const std::string id = com::Call<std::string>(driver.get(), 0x7AE60);
        // A linear search keeps the first-seen order; with n drivers and p packages it costs up to
        // n×p comparisons.
        auto known = std::find_if(packages.begin(), packages.end(), [&](auto& p) { return p.id == id; });
        if (known != packages.end()) {
            ++known->variants;
            continue;
        }
        packages.push_back({id, com::Call<std::string>(driver.get(), 0x7AE61),
                            com::Call<int32_t>(driver.get(), 0x7AE71), 1});
    }
    return packages;
}

// "pins DEVICE", "program FILE", "help [COMMAND...]", "options lines|show|set|edit": a command as it is
// typed, from its own options and subcommands.
std::string usage_words(const CLI::App* command) {
    // A command with subcommands is shown as a choice between them, and its positionals are not
    // listed. Otherwise each positional follows in capitals, bracketed unless required, with "..."
    // when it takes more than one value.
    std::string words = command->get_name();
    if (const std::vector<std::string> subs = subcommand_names(command); !subs.empty()) {
        std::string choice;
        for (const std::string& s : subs)
            choice += (choice.empty() ? "" : "|") + s;
        return words + " " + choice;
    }
    for (const CLI::Option* option :
         command->get_options([](const CLI::Option* o) { return o->get_positional(); })) {
        std::string name = option->get_name();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        if (option->get_items_expected_max() > 1) name += "...";
        words += " " + (option->get_required() ? name : "[" + name + "]");
    }
    return words;
}

std::string commands_json(const CLI::App& app) {
    std::string list;
    // The filter accepts every subcommand, not only the parsed ones that get_subcommands() without
    // a filter returns.
    for (const CLI::App* c : app.get_subcommands([](const CLI::App*) { return true; }))
        list += fmt::format("{}{{\"name\": {}, \"usage\": {}, \"heading\": {}, \"description\": {}}}",
                            list.empty() ? "" : ", ", json_escape(c->get_name()),
                            json_escape("vexlo " + usage_words(c)), json_escape(c->get_group()),
                            json_escape(c->get_description()));
    return "[" + list + "]";
}

// Every command, under its heading, with what it does.
void print_commands(const CLI::App& app) {
    const auto commands = app.get_subcommands([](const CLI::App*) { return true; });
    std::vector<std::string> headings;
    // Headings appear in the order of their first command, which is the order in which commands
    // were added.
    for (const CLI::App* c : commands)
        if (std::find(headings.begin(), headings.end(), c->get_group()) == headings.end())
            headings.push_back(c->get_group());
    for (const std::string& heading : headings) {
        fmt::print("{}\n", heading);
        for (const CLI::App* c : commands)
            if (c->get_group() != heading)
                continue;
            else if (const std::string usage = "vexlo " + usage_words(c); usage.size() <= 34)
                fmt::print("  {:<34} {}\n", usage, c->get_description());
            else // too long for the column: the description goes below it
                fmt::print("  {}\n  {:<34} {}\n", usage, "", c->get_description());
    }
}

} // namespace

void print_overview(const CLI::App& app, Context& context) {
    // The first driver speaks for the whole plug-in: family, vendor and the standards count are
    // read from index 0 only.
    hostkit::Plugin& plugin = context.plugin();
    const int32_t count = plugin.driver_count();
    com::DispatchPtr first = plugin.driver(0);
    const std::string family = com::Call<std::string>(first.get(), 0x7AE57);
    const std::string vendor = com::Call<std::string>(first.get(), 0x7AE6F);
    const int32_t standards = com::Call<int32_t>(first.get(), 0x7AE7D);
    const std::vector<PackageSummary> packages = summarise_packages(plugin, count);

    JtagOptions jtag;
    // Nothing counts as given, and jtag.setup is empty, so every setting comes from the
    // environment, the user's vexlo.ini defaults or the built-in defaults.
    resolve_jtag_options(jtag, {}); // the chain the person set up, or the simulated one
    const DeviceTarget target = open_device_target(context, jtag);
    const uint32_t idcode = target.position->device.idcode;
    // The state is read before the output branch, so JSON and text show the same value.
    const int32_t state = device_call<int32_t>(target, 0x7AFEB, "state query");

    // JSON output is one object on one line, and its chain array holds only the target position,
    // not every device on the chain.
    if (context.json) {
        std::string list;
        for (const PackageSummary& p : packages)
            list += fmt::format("{}{{\"id\": {}, \"name\": {}, \"pins\": {}, \"variants\": {}}}",
                                list.empty() ? "" : ", ", json_escape(p.id), json_escape(p.name), p.pins,
                                p.variants);
        fmt::print("{{\"plugin\": {}, \"devices\": {}, \"family\": {}, \"vendor\": {}, \"io_standards\": {}, "
                   "\"packages\": [{}], \"chain\": [{{\"index\": {}, \"idcode\": \"{}\", \"variant\": {}, "
                   "{}}}], \"commands\": {}}}\n",
                   json_escape(plugin.path()), count, json_escape(family), json_escape(vendor), standards,
                   list, target.index, idcode_text(idcode), json_escape(target.name()), state_json(state),
                   commands_json(app));
        return;
    }
    fmt::print("{}: {} ({}), {} device variants, {} I/O standards\n", plugin.path(), family, vendor, count,
               standards);
    for (const PackageSummary& p : packages)
        fmt::print("{:<10}{} {:<9} {:>4} pins, {:>2} variants\n", &p == &packages.front() ? "Packages" : "",
                   p.id, p.name, p.pins, p.variants);
    // The sim cable is described in words, while for any other cable its name is asked of the
    // session's cable.
    if (jtag.cable == "sim")
        fmt::print("\nJTAG chain: in-process simulated (the default; --cable remote_bitbang://HOST:PORT or "
                   "VEXLO_CABLE for a server)\n");
    else
        fmt::print("\nJTAG chain: {}\n", target.session->channel().tap().cable().name());
    fmt::print("  {}  {}  {}  {}\n", target.index, idcode_text(idcode), target.name(), state_text(state));

    fmt::print("\n");
    print_commands(app);
    // The examples name the variant that the --chain help gives as the simulated default.
    fmt::print("\nTry\n"
               "  vexlo pins EP2AGX45CU17C4 --kind clock\n"
               "  build/jtagsim bitstream --device EP2AGX45CU17C4 --usercode 12345678 --out design.rbf\n"
               "  vexlo program design.rbf\n"
               "\nvexlo help COMMAND tells more; --json gives machine-readable output.\n");
}

} // namespace vexlo
