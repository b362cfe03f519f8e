// A bitstream file as `vexlo` reads it before any device sees it: the bytes, what the file says about
// itself, and why a device must not be given it.
#pragma once

#include "jtagsim/bitstream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexlo {

struct BitstreamFile {
    std::string path;
    uint64_t size = 0;
    jtagsim::BitstreamCheck check; // check.error: why the file is not a whole bitstream
};

// Reads the file. UserError naming the file and the reason when it cannot be read (missing, not a
// regular file, permission denied, larger than any bitstream can be).
BitstreamFile read_bitstream_file(const std::string& path);

// Why the device with `idcode` must not be given the file: empty, truncated or corrupted, made for
// another device. "" when nothing speaks against it.
std::string bitstream_refusal(const BitstreamFile& file, uint32_t idcode);

} // namespace vexlo
