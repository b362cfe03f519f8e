/*
 * Reads a bitstream file into memory and checks what it says about itself. Before reading, it
 * checks that the file exists, is a regular file and is no larger than the format can describe. It
 * then parses the bytes with jtagsim::read_bitstream, passing Payload::skip. bitstream_refusal
 * turns that result into a reason to withhold the file from a device, or an empty string. It reads
 * only the size and the check that read_bitstream_file fills in, so the file must be read first.
 */
#include "bitstream_file.h"

#include "command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fmt/core.h>
#include <fstream>

namespace vexlo {

namespace fs = std::filesystem;

namespace {

// The largest file the format can describe, with room for trailing bytes a tool may have added.
constexpr uint64_t kLargestBitstream =
    jtagsim::kPaddingBytes + 64 + jtagsim::kMaxDesignBytes + jtagsim::kMaxPayloadBytes + 1024 * 1024;

} // namespace

BitstreamFile read_bitstream_file(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) throw UserError(fmt::format("cannot read {}: {}", path, error.message()));
    if (!fs::is_regular_file(status)) throw UserError(fmt::format("{} is not a regular file", path));
    BitstreamFile file;
    file.path = path;
    file.size = fs::file_size(path, error);
    if (error) throw UserError(fmt::format("cannot read {}: {}", path, error.message()));
    // Checked before the buffer is sized from file.size, so an oversized file never leads to an
    // allocation of that size.
    if (file.size > kLargestBitstream)
        throw UserError(fmt::format("{} holds {} bytes, more than any bitstream can ({})", path, file.size,
                                    kLargestBitstream));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UserError(fmt::format("cannot read {}: {}", path, std::strerror(errno)));
    std::vector<uint8_t> bytes(static_cast<size_t>(file.size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read, such as a file shortened between the size query and the read, leaves gcount
    // below file.size and is refused.
    if (static_cast<uint64_t>(in.gcount()) != file.size)
        throw UserError(fmt::format("cannot read {}: it changed while being read", path));
    file.check = jtagsim::read_bitstream(bytes, jtagsim::Payload::skip);
    return file;
}

std::string bitstream_refusal(const BitstreamFile& file, uint32_t idcode) {
    // Emptiness is tested first, so an empty file gets this plain reason instead of the parser's
    // error text.
    if (file.size == 0) return "the file is empty";
    if (!file.check.bitstream) return "not a whole bitstream: " + file.check.error;
    // Reached only when the parse succeeded; both codes print as eight hex digits, e.g. 0x020A10DD
    // against 0x020A20DD.
    if (file.check.bitstream->idcode != idcode)
        return fmt::format("made for ID code 0x{:08X}, the device answers 0x{:08X}",
                           file.check.bitstream->idcode, idcode);
    return {};
}

} // namespace vexlo
