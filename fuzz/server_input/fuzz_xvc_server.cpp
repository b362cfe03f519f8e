// Fuzzes what an XVC client sends to `jtagsim serve`, through one client's connection with its input
// and output buffering (see link_driver.h).
#include "link_driver.h"

#include "jtagsim/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_server::check_link(
        data, size, [](jtagsim::Chain& chain) { return std::make_unique<jtagsim::XvcSession>(chain); });
    return 0;
}
