// `vexlo` alone: what the plug-in offers, the device on the default (in-process simulated) chain and
// what to try next.
#include "command.h"
#include "device_target.h"
#include "output.h"
#include "platform/dispatch_call.h"

#include <algorithm>
#include <fmt/core.h>

namespace vexlo {

namespace {

// The packages the variants come in, in the order of the first variant of each, with their pin counts.
struct PackageSummary {
    std::string id;
    std::string name;
    int32_t pins;
    int32_t variants;
};

std::vector<PackageSummary> summarise_packages(hostkit::Plugin& plugin, int32_t count) {
    std::vector<PackageSummary> packages;
    for (int32_t i = 0; i < count; ++i) {
        com::DispatchPtr driver = plugin.driver(static_cast<uint32_t>(i));
        const std::string id = com::Call<std::string>(driver.get(), 0x7AE60);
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

} // namespace

void print_overview(Context& context) {
    hostkit::Plugin& plugin = context.plugin();
    const int32_t count = plugin.driver_count();
    com::DispatchPtr first = plugin.driver(0);
    const std::string family = com::Call<std::string>(first.get(), 0x7AE57);
    const std::string vendor = com::Call<std::string>(first.get(), 0x7AE6F);
    const int32_t standards = com::Call<int32_t>(first.get(), 0x7AE7D);
    const std::vector<PackageSummary> packages = summarise_packages(plugin, count);

    JtagOptions jtag;
    resolve_jtag_options(jtag, {}); // the chain the person set up, or the simulated one
    const DeviceTarget target = open_device_target(context, jtag);
    const uint32_t idcode = target.position->device.idcode;
    const int32_t state = device_call<int32_t>(target, 0x7AFEB, "state query");

    if (context.json) {
        std::string list;
        for (const PackageSummary& p : packages)
            list += fmt::format("{}{{\"id\": {}, \"name\": {}, \"pins\": {}, \"variants\": {}}}",
                                list.empty() ? "" : ", ", json_escape(p.id), json_escape(p.name), p.pins,
                                p.variants);
        fmt::print("{{\"plugin\": {}, \"devices\": {}, \"family\": {}, \"vendor\": {}, \"io_standards\": {}, "
                   "\"packages\": [{}], \"chain\": [{{\"index\": {}, \"idcode\": \"{}\", \"variant\": {}, "
                   "{}}}]}}\n",
                   json_escape(plugin.path()), count, json_escape(family), json_escape(vendor), standards,
                   list, target.index, idcode_text(idcode), json_escape(target.name()), state_json(state));
        return;
    }
    fmt::print("{}: {} ({}), {} device variants, {} I/O standards\n", plugin.path(), family, vendor, count,
               standards);
    for (const PackageSummary& p : packages)
        fmt::print("{:<10}{} {:<9} {:>4} pins, {:>2} variants\n", &p == &packages.front() ? "Packages" : "",
                   p.id, p.name, p.pins, p.variants);
    if (jtag.cable == "sim")
        fmt::print("\nJTAG chain: in-process simulated (the default; --cable remote_bitbang://HOST:PORT or "
                   "VEXLO_CABLE for a server)\n");
    else
        fmt::print("\nJTAG chain: {}\n", target.session->channel().tap().cable().name());
    fmt::print("  {}  {}  {}  {}\n", target.index, idcode_text(idcode), target.name(), state_text(state));

    fmt::print(R"(
Device data
  vexlo devices                      the variants with their ID codes
  vexlo describe EP2AGX45CU17C4      every device-information answer of one variant (name or index)
  vexlo pins EP2AGX45CU17C4          its pins: bank, pair, flags, standards (--kind io|clock|gxb|...)
  vexlo iostandards EP2AGX45CU17C4   the I/O standards it allows, drive strengths, slew rates
  vexlo picture 0 --out device.png   the device picture the host shows
  vexlo bsdl EP2AGX45CU17C4          its boundary-scan entity (--export FILE writes BSDL)
  vexlo call 0 7AE54                 any member by identifier or name, typed result and status
JTAG
  vexlo chain                        the chain: ID codes, instruction lengths, matched variants
  vexlo state | reset | usercode     the device's configuration, reset and user code
  build/jtagsim bitstream --device EP2AGX45CU17C4 --usercode 12345678 --out design.rbf
  vexlo program design.rbf           program it (progress, throughput, state afterwards)
  vexlo pinstates                    capture every pin's level (SAMPLE)
  vexlo pinspanel --png FILE         draw the live pins panel into a picture
Build flow and options
  vexlo flow 0 --download            the download flow as the panel shows it
  vexlo options lines --defaults build/System/DefaultOptions_Quartus.xml --device EP2AGX45CU17C4 --tool 9.1
  vexlo options show --project my.PrjFpg   a build stage's options as stored in a project
  vexlo tools                        the vendor tools found, their version, whether accepted

vexlo COMMAND --help tells more; --json gives machine-readable output.
)");
}

} // namespace vexlo
