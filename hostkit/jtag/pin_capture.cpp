/*
 * Reads the live pin levels of one chain device. learn() walks the boundary-scan entity once to
 * find the SAMPLE opcode, the boundary-register length, and, for each cell and pin, the register
 * bit that gives its level. capture() loads SAMPLE into that device through the channel, shifts
 * the boundary register out and writes each level back through SetCurrentValue. What was learnt
 * stays until forget() or a different entity pointer, and each holder keeps its previous level so
 * that a change shows as 2.
 */
#include "hostkit/jtag/pin_capture.h"

#include "hostkit/jtag/jtag_channel.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"

#include <map>

namespace hostkit {

using com::Call;
using com::DispatchPtr;

namespace {

// Boundary-scan entity members (decimal identifiers).
constexpr com::DISPID kEntityBoundaryLength = 503461;
constexpr com::DISPID kEntityPin = 503462;
constexpr com::DISPID kEntityBoundaryCell = 503464;
constexpr com::DISPID kEntityInstructionOpcode = 503465;
constexpr com::DISPID kEntityPinCount = 503467;
constexpr com::DISPID kEntityBoundaryCellCount = 503469;
constexpr com::DISPID kEntityInstructionOpcodeCount = 503470;
constexpr com::DISPID kEntityInstructionSample = 503479;
constexpr com::DISPID kPinBoundaryCellCount = 503495;
constexpr com::DISPID kPinBoundaryCell = 503496;
constexpr com::DISPID kCellNumber = 503501;
constexpr com::DISPID kCellFunction = 503504;
constexpr com::DISPID kOpcodeName = 503513;
constexpr com::DISPID kOpcodePattern = 503514;
constexpr com::DISPID kSetCurrentValue = 509024;

constexpr uint32_t kNotGiven = 0xFFFFFFFFu;

// Which of a pin's cells shows its level: what the pin receives first, then what it drives.
int cell_rank(int32_t function) {
    switch (function) {
    case 1: // Input
    case 2: // Clock
    case 8: // BiDir
    case 9: // ObserveOnly
        return 0;
    case 3: // Output2
    case 4: // Output3
        return 1;
    case 0: // Undefined
        return 2;
    default: // Control, ControlR, Internal: not the pin's level
        return 3;
    }
}

// Reads the pattern with its first character as the most significant bit, so "0101" gives 5. ok is
// false for an empty pattern, one longer than 32 characters, or any character other than 0 or 1.
uint32_t pattern_value(const std::string& pattern, bool& ok) {
    uint32_t v = 0;
    ok = !pattern.empty() && pattern.size() <= 32;
    for (char c : pattern) {
        if (c != '0' && c != '1') ok = false;
        v = (v << 1) | (c == '1' ? 1u : 0u);
    }
    return v;
}

} // namespace

void PinCapture::forget() {
    entity_ = nullptr;
    usable_ = false;
    cells_.clear();
    pins_.clear();
}

bool PinCapture::learn(com::IDispatch* entity) {
    forget();
    entity_ = entity;

    // A SAMPLE opcode that the entity gives directly is used as is. Otherwise the opcode list is
    // searched for SAMPLE or SAMPLE/PRELOAD, stopping at the first valid pattern.
    uint32_t sample = Call<uint32_t>(entity, kEntityInstructionSample);
    if (sample == kNotGiven) {
        const int32_t opcodes = Call<int32_t>(entity, kEntityInstructionOpcodeCount);
        for (int32_t i = 0; i < opcodes && sample == kNotGiven; ++i) {
            const DispatchPtr op = Call<DispatchPtr>(entity, kEntityInstructionOpcode, i);
            if (!op) continue;
            const std::string name = Call<std::string>(op.get(), kOpcodeName);
            if (!platform::SameTextIgnoringCase(name, "SAMPLE") &&
                !platform::SameTextIgnoringCase(name, "SAMPLE/PRELOAD"))
                continue;
            bool ok = false;
            const uint32_t v = pattern_value(Call<std::string>(op.get(), kOpcodePattern), ok);
            if (ok) sample = v;
        }
    }
    // entity_ already holds this entity and usable_ stays false, so later captures with the same
    // entity return false without learning again.
    if (sample == kNotGiven) return false;
    sample_ = sample;

    const int32_t cell_count = Call<int32_t>(entity, kEntityBoundaryCellCount);
    std::map<int32_t, int32_t> functions; // cell number -> function
    int32_t highest = -1;
    // Cells that the entity does not hand out are skipped; a repeated cell number keeps the
    // function read last.
    for (int32_t i = 0; i < cell_count; ++i) {
        DispatchPtr cell = Call<DispatchPtr>(entity, kEntityBoundaryCell, i);
        if (!cell) continue;
        const int32_t number = Call<int32_t>(cell.get(), kCellNumber);
        functions[number] = Call<int32_t>(cell.get(), kCellFunction);
        highest = std::max(highest, number);
        cells_.push_back({cell.get(), number, -1});
    }
    length_ = Call<int32_t>(entity, kEntityBoundaryLength);
    // Without a positive length from the entity, the register is sized by the highest cell number:
    // cells numbered 0 to 99 give 100.
    if (length_ <= 0) length_ = highest + 1;
    if (length_ <= 0) return false;
    // Cells numbered at or beyond the length keep bit -1, as negative numbers already do, and are
    // never written.
    for (Holder& h : cells_)
        if (h.bit >= length_) h.bit = -1;

    const int32_t pin_count = Call<int32_t>(entity, kEntityPinCount);
    for (int32_t i = 0; i < pin_count; ++i) {
        DispatchPtr pin = Call<DispatchPtr>(entity, kEntityPin, i);
        if (!pin) continue;
        // A pin left with best -1 had no cell inside the register and is never written.
        int best = -1, best_rank = 4;
        const int32_t n = Call<int32_t>(pin.get(), kPinBoundaryCellCount);
        for (int32_t j = 0; j < n; ++j) {
            const DispatchPtr cell = Call<DispatchPtr>(pin.get(), kPinBoundaryCell, j);
            if (!cell) continue;
            const int32_t number = Call<int32_t>(cell.get(), kCellNumber);
            if (number < 0 || number >= length_) continue;
            const auto f = functions.find(number);
            const int rank =
                cell_rank(f != functions.end() ? f->second : Call<int32_t>(cell.get(), kCellFunction));
            if (rank < best_rank) {
                best_rank = rank;
                best = number;
            }
        }
        pins_.push_back({pin.get(), best, -1});
    }
    usable_ = true;
    return true;
}

bool PinCapture::capture(JtagChannel& channel, int index, com::IDispatch* entity) {
    if (!entity) return false;
    // A new entity pointer triggers learn(). The same pointer reuses what was learnt, including a
    // failed learn.
    if (entity != entity_ && !learn(entity)) return false;
    if (!usable_) return false;

    const int ir_length = channel.layout().at(static_cast<size_t>(index)).ir_length;
    // The opcode must fit the device's IR: with 4 IR bits an opcode of 0x15 is refused. From 32
    // bits on the check is skipped, and the bits beyond 31 stay zero.
    if (ir_length < 32 && (sample_ >> ir_length) != 0) return false; // SAMPLE does not fit this device
    std::vector<uint8_t> instruction(static_cast<size_t>(ir_length), 0);
    // Bit 0 of the opcode goes first in the vector, matching the channel's bit-0-first shifting.
    for (int i = 0; i < ir_length && i < 32; ++i)
        instruction[static_cast<size_t>(i)] = static_cast<uint8_t>((sample_ >> i) & 1u);

    // One bracket of the host's own; the boundary register is shifted with zeros (SAMPLE leaves the
    // pins alone, whatever the update latches receive).
    std::vector<uint8_t> levels;
    // Close also runs when a scan throws, so the channel's bracket depth stays balanced.
    channel.Open();
    try {
        channel.scan_ir(instruction, index);
        levels =
            channel.shift_dr(std::vector<uint8_t>(static_cast<size_t>(length_), 0), index, TapState::Idle);
        channel.Close();
    } catch (...) {
        channel.Close();
        throw;
    }
    ++captures_;

    auto write = [&](std::vector<Holder>& holders) {
        for (Holder& h : holders) {
            if (h.bit < 0) continue;
            const int level = levels[static_cast<size_t>(h.bit)] ? 1 : 0;
            // A level that differs from the previous capture writes 2. The first capture after
            // learning writes the plain level, since last is still -1.
            const int value = h.last >= 0 && h.last != level ? 2 : level;
            h.last = level;
            Call(h.object, kSetCurrentValue, int32_t{value});
        }
    };
    // Cells are written before pins, each only after a completed scan.
    write(cells_);
    write(pins_);
    return true;
}

} // namespace hostkit
