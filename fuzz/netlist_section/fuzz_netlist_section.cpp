// Fuzzes the netlist section of a bitstream. The input is the section's bytes; the target wraps them in a
// version-2 bitstream with a correct CRC, so the fuzzer's mutations reach the section reader instead of
// stopping at the checksum. Whatever is accepted must write back to the same netlist and run.
#include "jtagsim/bitstream.h"
#include "jtagsim/netlist_section.h"
#include "jtagsim/netlist_sim.h"

#include <cstdlib>
#include <vector>

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> wrap(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(jtagsim::kPaddingBytes, 0xFF);
    const uint8_t sync[4] = {'J', 'S', 'I', 'M'};
    file.insert(file.end(), sync, sync + 4);
    put_u32(file, jtagsim::kBitstreamVersionNetlist);
    put_u32(file, 0x025030DD); // ID code
    put_u32(file, 0);          // user code
    put_u32(file, 0);          // design text length
    put_u32(file, static_cast<uint32_t>(size));
    put_u32(file, 0); // payload length
    file.insert(file.end(), data, data + size);
    put_u32(file, jtagsim::crc32_of(std::span(file).subspan(jtagsim::kPaddingBytes)));
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > jtagsim::kMaxNetlistBytes) return 0;
    jtagsim::BitstreamCheck check = jtagsim::read_bitstream(wrap(data, size));
    if (check.bitstream.has_value() != check.error.empty()) std::abort();
    if (!check.bitstream) return 0;
    if (!check.bitstream->netlist) std::abort();
    const jtagsim::Netlist& netlist = *check.bitstream->netlist;
    // Accepted means sound: it orders, and it survives writing and reading again unchanged.
    if (netlist.combinational_order().size() > netlist.cells.size()) std::abort();
    std::vector<uint8_t> again = jtagsim::write_netlist_section(netlist);
    if (jtagsim::read_netlist_section(again) != netlist) std::abort();
    // And it runs: a few clock periods with every input toggled.
    jtagsim::NetlistSim sim(netlist);
    for (size_t port = 0; port < netlist.ports.size(); ++port)
        if (netlist.ports[port].direction == jtagsim::PortDirection::Input) sim.set_input(port, true);
    sim.run_half_periods(8);
    return 0;
}
