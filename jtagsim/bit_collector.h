// The bits a device takes in while a data register streams them (the configuration engine under
// PROGRAM): nothing is kept until a 32-bit sync word has passed (it is kept, as the stream's first four
// bytes), then whole bytes, least significant bit first, up to a limit. Not virtual and inline: it runs
// for every bit of a bitstream. The bytes grow with realloc, which moves a large block by remapping its
// pages: a 10 MB stream is neither copied as it grows nor touched twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <utility>

namespace jtagsim {

class BitCollector {
public:
    BitCollector(uint32_t sync_word, size_t max_bytes) : sync_word_(sync_word), max_bytes_(max_bytes) {}
    ~BitCollector() { std::free(bytes_); }
    BitCollector(const BitCollector&) = delete;
    BitCollector& operator=(const BitCollector&) = delete;

    // Forgets everything: waits for the sync word again.
    void restart() {
        synced_ = false;
        window_ = 0;
        byte_ = 0;
        bits_ = 0;
        overflow_ = false;
        size_ = 0;
    }

    void push(bool bit) {
        if (!synced_) [[unlikely]] {
            look_for_sync(bit);
            return;
        }
        byte_ |= static_cast<uint8_t>((bit ? 1u : 0u) << bits_);
        if (++bits_ < 8) return;
        if (size_ < max_bytes_)
            append(byte_);
        else
            overflow_ = true;
        byte_ = 0;
        bits_ = 0;
    }

    bool synced() const { return synced_; }
    // More than the limit arrived; what is kept is cut short.
    bool overflow() const { return overflow_; }
    std::span<const uint8_t> bytes() const { return {bytes_, size_}; }
    // Restarts and gives the memory back.
    void release() {
        restart();
        std::free(std::exchange(bytes_, nullptr));
        capacity_ = 0;
    }

private:
    void look_for_sync(bool bit) {
        window_ = (window_ >> 1) | (bit ? 0x80000000u : 0u);
        if (window_ != sync_word_) return;
        synced_ = true;
        for (int i = 0; i < 4; ++i)
            append(static_cast<uint8_t>(sync_word_ >> (8 * i)));
    }

    void append(uint8_t byte) {
        if (size_ == capacity_) [[unlikely]]
            grow();
        bytes_[size_++] = byte;
    }

    void grow() {
        const size_t capacity = capacity_ == 0 ? 4096 : 2 * capacity_;
        void* moved = std::realloc(bytes_, capacity);
        if (!moved) throw std::bad_alloc();
        bytes_ = static_cast<uint8_t*>(moved);
        capacity_ = capacity;
    }

    uint32_t sync_word_;
    size_t max_bytes_;
    bool synced_ = false;
    uint32_t window_ = 0; // the last 32 bits, until the sync word
    uint8_t byte_ = 0;
    int bits_ = 0;
    bool overflow_ = false;
    uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace jtagsim
