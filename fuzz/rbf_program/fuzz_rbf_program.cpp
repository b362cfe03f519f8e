// Fuzzes a ".rbf" file as programming delivers it: shifted bit by bit over JTAG into the simulated
// device (PROGRAM, preamble, data, trailing bits, STARTUP), with its CRC put right first. The device's
// bit-serial configuration engine must accept every file that reading it whole accepts, with the same
// user code (it may accept more: it hunts for the sync word at any bit), and the device must keep
// answering on the chain afterwards.
#include "fuzz_bitstream_crc.h"
#include "jtagsim/arria_device.h"
#include "jtagsim/chain.h"
#include "jtagsim/pin_master.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0; // every bit is two TCK edges: keep executions quick
    std::vector<uint8_t> file(data, data + size);
    fuzz_support::fix_bitstream_crc(file);

    auto chain = jtagsim::Chain::from_spec("EP2AGX45CU17C4");
    jtagsim::PinMaster jtag(*chain);
    jtag.reset();
    jtag.program(0, file);
    const auto& shifted = dynamic_cast<const jtagsim::ArriaDevice&>(chain->device(0));

    auto reference = jtagsim::Chain::from_spec("EP2AGX45CU17C4");
    auto& whole = dynamic_cast<jtagsim::ArriaDevice&>(reference->device(0));
    whole.configure(file);
    if (whole.configured() && (!shifted.configured() || shifted.usercode() != whole.usercode())) std::abort();

    // Still on the chain: IDCODE reads the device's own code.
    jtag.load_instruction(0, jtagsim::arria::kIdcode);
    const auto id = jtag.scan_device_dr(0, std::vector<bool>(32, false));
    if (uint32_t(jtagsim::PinMaster::value(id, 0, 32)) != shifted.package().idcode) std::abort();
    return 0;
}
