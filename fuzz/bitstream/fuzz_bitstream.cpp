// Fuzzes the simulated device's bitstream reader and the pin-design text it carries. The input's CRC is
// put right first (where its lengths fit), so the fuzzer gets past the check to the design and the
// device configured from it. A design the device accepts reads back the same from its canonical text,
// and a configured device drives its balls.
#include "fuzz_bitstream_crc.h"
#include "jtagsim/arria_device.h"
#include "jtagsim/arria_package.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/design.h"

#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    fuzz_support::fix_bitstream_crc(file);

    const jtagsim::BitstreamCheck check = jtagsim::read_bitstream(file);
    if (check.bitstream.has_value() == !check.error.empty()) std::abort();
    if (check.bitstream) {
        try {
            const jtagsim::Design design = jtagsim::Design::parse(check.bitstream->design);
            if (jtagsim::Design::parse(design.to_text()).to_text() != design.to_text()) std::abort();
        } catch (const std::invalid_argument&) {
        }
    }

    // The device of the ID code the input names, when the family has one; else the first package.
    const jtagsim::ArriaPackage* package = nullptr;
    for (const std::string& name : jtagsim::arria_package_names()) {
        const jtagsim::ArriaPackage* candidate = jtagsim::find_arria_package(name);
        if (!package || (check.bitstream && candidate->idcode == check.bitstream->idcode))
            package = candidate;
    }
    jtagsim::ArriaDevice device("fuzz", *package);
    const bool configured = device.configure(file);
    if (configured != device.configured() || configured != device.last_configuration_error().empty())
        std::abort();
    if (configured && !check.bitstream) std::abort();
    if (configured && device.usercode() != check.bitstream->usercode) std::abort();
    if (device.ball_levels().size() != package->balls.size()) std::abort();
    return 0;
}
