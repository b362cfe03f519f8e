/*
 * Writes and reads the simulated device's bitstream file: padding, sync word, a little-endian
 * header, design text, an optional netlist section, payload, and a CRC-32 over everything after
 * the padding. write_bitstream checks the design and netlist against the format's limits, can grow
 * the payload with deterministic filler to reach an exact file size, and appends the CRC.
 * bitstream_file_size shares the same size arithmetic through file_size_of. read_bitstream
 * reverses the process, refusing bad input with a message rather than throwing, and parses a
 * netlist section only after the CRC has matched.
 */
#include "jtagsim/bitstream.h"

#include "jtagsim/netlist_section.h"

#include <cstring>
#include <fmt/core.h>
#include <stdexcept>
#include <zlib.h>

namespace jtagsim {

namespace {

constexpr uint8_t kSync[4] = {'J', 'S', 'I', 'M'};
// Sync word and the u32 fields of each version.
constexpr size_t kHeaderBytesPins = 4 + 5 * 4;
// Version 2 adds the netlist length, four bytes more; a reader checks the shorter size first,
// which is enough to read the version at offset 4.
constexpr size_t kHeaderBytesNetlist = 4 + 6 * 4;
constexpr size_t kCrcBytes = 4;

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The caller must already know that four bytes remain at `at`; span's operator[] does not check
// bounds.
uint32_t get_u32(std::span<const uint8_t> data, size_t at) {
    return static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
           static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
}

} // namespace

uint32_t crc32_of(std::span<const uint8_t> data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most uInt bytes per call.
    while (!data.empty()) {
        // Chunks of 2^30 bytes stay within a 32-bit uInt, so a payload of several hundred
        // megabytes takes a few calls.
        size_t chunk = std::min<size_t>(data.size(), 1u << 30);
        crc = crc32(crc, data.data(), static_cast<uInt>(chunk));
        data = data.subspan(chunk);
    }
    return static_cast<uint32_t>(crc);
}

std::vector<uint8_t> filler_payload(size_t size, uint32_t seed) {
    std::vector<uint8_t> payload(size);
    uint64_t state = 0x9E3779B97F4A7C15ull ^ seed;
    for (size_t i = 0; i < size; ++i) {
        // xorshift64*: cheap, deterministic, and varied like real frames.
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        // The top eight bits of the multiplied state make each byte; nothing but size and seed
        // enters, so the same pair always gives the same bytes.
        payload[i] = static_cast<uint8_t>((state * 0x2545F4914F6CDD1Dull) >> 56);
    }
    return payload;
}

namespace {

std::vector<uint8_t> netlist_bytes(const Bitstream& bitstream) {
    if (!bitstream.netlist) return {};
    // The section is serialised on every call, so bitstream_file_size builds it just to measure
    // it.
    std::vector<uint8_t> section = write_netlist_section(*bitstream.netlist);
    if (section.size() > kMaxNetlistBytes)
        throw std::invalid_argument(fmt::format("netlist section of {} bytes is over the limit of {}",
                                                section.size(), kMaxNetlistBytes));
    return section;
}

size_t file_size_of(const Bitstream& bitstream, size_t netlist_size, size_t payload_size) {
    size_t header = bitstream.netlist ? kHeaderBytesNetlist : kHeaderBytesPins;
    return kPaddingBytes + header + bitstream.design.size() + netlist_size + payload_size + kCrcBytes;
}

} // namespace

size_t bitstream_file_size(const Bitstream& bitstream, size_t payload_size) {
    return file_size_of(bitstream, netlist_bytes(bitstream).size(), payload_size);
}

std::vector<uint8_t> write_bitstream(const Bitstream& bitstream, size_t file_size) {
    if (bitstream.design.size() > kMaxDesignBytes)
        throw std::invalid_argument(fmt::format("design text of {} bytes is over the limit of {}",
                                                bitstream.design.size(), kMaxDesignBytes));
    std::vector<uint8_t> netlist = netlist_bytes(bitstream);
    size_t payload_size = bitstream.payload.size();
    size_t minimum = file_size_of(bitstream, netlist.size(), payload_size);
    if (file_size > 0) {
        if (file_size < minimum)
            throw std::invalid_argument(
                fmt::format("a bitstream with this design and payload needs at least {} bytes", minimum));
        // The filler takes up the difference. With 64 bytes of padding, a 24-byte header, 10 bytes
        // of design, no payload and 4 CRC bytes, the minimum is 102, so a file_size of 200 gives a
        // payload of 98 bytes.
        payload_size = file_size - minimum + payload_size;
    }
    if (payload_size > kMaxPayloadBytes)
        throw std::invalid_argument(
            fmt::format("payload of {} bytes is over the limit of {}", payload_size, kMaxPayloadBytes));

    std::vector<uint8_t> out;
    out.reserve(file_size_of(bitstream, netlist.size(), payload_size));
    out.insert(out.end(), kPaddingBytes, 0xFF);
    // start marks the sync word, where the CRC begins; the padding lies outside it.
    size_t start = out.size();
    out.insert(out.end(), std::begin(kSync), std::end(kSync));
    put_u32(out, bitstream.netlist ? kBitstreamVersionNetlist : kBitstreamVersionPins);
    put_u32(out, bitstream.idcode);
    put_u32(out, bitstream.usercode);
    put_u32(out, static_cast<uint32_t>(bitstream.design.size()));
    if (bitstream.netlist) put_u32(out, static_cast<uint32_t>(netlist.size()));
    put_u32(out, static_cast<uint32_t>(payload_size));
    out.insert(out.end(), bitstream.design.begin(), bitstream.design.end());
    out.insert(out.end(), netlist.begin(), netlist.end());
    out.insert(out.end(), bitstream.payload.begin(), bitstream.payload.end());
    if (payload_size > bitstream.payload.size()) {
        // Seeding with the ID code and the final payload length makes the filler differ between
        // devices and sizes but repeat for the same ones.
        auto fill = filler_payload(payload_size - bitstream.payload.size(),
                                   bitstream.idcode ^ static_cast<uint32_t>(payload_size));
        out.insert(out.end(), fill.begin(), fill.end());
    }
    put_u32(out, crc32_of(std::span(out).subspan(start)));
    return out;
}

BitstreamCheck read_bitstream(std::span<const uint8_t> data, Payload keep) {
    size_t at = 0;
    // The first sync byte is not 0xFF, so skipping every leading 0xFF byte cannot eat into the
    // sync word.
    while (at < data.size() && data[at] == 0xFF)
        ++at;
    data = data.subspan(at);
    if (data.size() < sizeof kSync || std::memcmp(data.data(), kSync, sizeof kSync) != 0)
        return {std::nullopt, "no sync word after the padding"};
    if (data.size() < kHeaderBytesPins)
        return {std::nullopt, fmt::format("truncated header: {} of {} bytes", data.size(), kHeaderBytesPins)};
    uint32_t version = get_u32(data, 4);
    if (version != kBitstreamVersionPins && version != kBitstreamVersionNetlist)
        return {std::nullopt, fmt::format("unknown format version {}", version)};
    bool has_netlist = version == kBitstreamVersionNetlist;
    size_t header = has_netlist ? kHeaderBytesNetlist : kHeaderBytesPins;
    if (data.size() < header)
        return {std::nullopt, fmt::format("truncated header: {} of {} bytes", data.size(), header)};
    Bitstream bitstream;
    bitstream.idcode = get_u32(data, 8);
    bitstream.usercode = get_u32(data, 12);
    size_t design_size = get_u32(data, 16);
    size_t netlist_size = has_netlist ? get_u32(data, 20) : 0;
    // The payload length is the header's last field: offset 20 in version 1's 24-byte header, and
    // 24 in version 2's 28-byte one.
    size_t payload_size = get_u32(data, header - 4);
    // Checking each length against its limit before they are added keeps `whole` small enough that
    // a corrupt length cannot wrap the sum.
    if (design_size > kMaxDesignBytes || netlist_size > kMaxNetlistBytes || payload_size > kMaxPayloadBytes)
        return {std::nullopt, "header names sizes over the format's limits (cut or corrupted header)"};
    size_t whole = header + design_size + netlist_size + payload_size + kCrcBytes;
    if (data.size() < whole)
        return {std::nullopt, fmt::format("truncated: {} of {} bytes", data.size(), whole)};
    uint32_t stored = get_u32(data, whole - kCrcBytes);
    // The CRC covers the sync word through the payload, the same span write_bitstream summed from
    // `start`.
    uint32_t computed = crc32_of(data.first(whole - kCrcBytes));
    if (stored != computed)
        return {std::nullopt, fmt::format("CRC mismatch: stored {:08X}, computed {:08X}", stored, computed)};
    const uint8_t* design = data.data() + header;
    const uint8_t* netlist = design + design_size;
    const uint8_t* payload = netlist + netlist_size;
    bitstream.design.assign(reinterpret_cast<const char*>(design), design_size);
    if (has_netlist) {
        // A std::invalid_argument from read_netlist_section becomes the refusal message, like the
        // other checks.
        try {
            bitstream.netlist = read_netlist_section(std::span(netlist, netlist_size));
        } catch (const std::invalid_argument& e) {
            return {std::nullopt, e.what()};
        }
    }
    if (keep == Payload::keep) bitstream.payload.assign(payload, payload + payload_size);
    // payload_bytes reports the length even when Payload::skip left the payload empty.
    return {std::move(bitstream), {}, payload_size};
}

} // namespace jtagsim
