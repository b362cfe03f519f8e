// The bits a device takes in while a data register streams them (the configuration engine under
// PROGRAM): nothing is kept until a 32-bit sync word has passed (it is kept, as the stream's first four
// bytes), then whole bytes, least significant bit first, up to a limit. Not virtual and inline: it runs
// for every bit of a bitstream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jtagsim {

class BitCollector {
public:
    BitCollector(uint32_t sync_word, size_t max_bytes) : sync_word_(sync_word), max_bytes_(max_bytes) {}

    // Forgets everything: waits for the sync word again.
    void restart() {
        synced_ = false;
        window_ = 0;
        byte_ = 0;
        bits_ = 0;
        overflow_ = false;
        bytes_.clear();
    }

    void push(bool bit) {
        if (!synced_) [[unlikely]] {
            look_for_sync(bit);
            return;
        }
        byte_ |= static_cast<uint8_t>((bit ? 1u : 0u) << bits_);
        if (++bits_ < 8) return;
        if (bytes_.size() < max_bytes_)
            bytes_.push_back(byte_);
        else
            overflow_ = true;
        byte_ = 0;
        bits_ = 0;
    }

    bool synced() const { return synced_; }
    // More than the limit arrived; what is kept is cut short.
    bool overflow() const { return overflow_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Restarts and gives the memory back.
    void release() {
        restart();
        bytes_.shrink_to_fit();
    }

private:
    void look_for_sync(bool bit) {
        window_ = (window_ >> 1) | (bit ? 0x80000000u : 0u);
        if (window_ != sync_word_) return;
        synced_ = true;
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<uint8_t>(sync_word_ >> (8 * i)));
    }

    uint32_t sync_word_;
    size_t max_bytes_;
    bool synced_ = false;
    uint32_t window_ = 0; // the last 32 bits, until the sync word
    uint8_t byte_ = 0;
    int bits_ = 0;
    bool overflow_ = false;
    std::vector<uint8_t> bytes_;
};

} // namespace jtagsim
