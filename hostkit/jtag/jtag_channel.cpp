/*
 * Implements the JTAG channel object a driver talks to: dispatch member IDs map onto instruction
 * and data scans, state moves and single clocks, all run through one TapController that owns the
 * cable. set_layout fixes each position's IDCODE and instruction length and rebuilds the
 * per-position device objects. A scan addresses one position and pads the others: IR scans with
 * BYPASS ones, DR scans with 1 bit per device, or 32 for an IDCODE device after a reset. Open and
 * Close keep a nested bracket count; on a shared cable the outermost Close releases the hardware
 * and forgets the TAP state. The nested PinAccess exposes TDO, TRST, the update count and a flush
 * as HRESULT calls.
 */
#include "hostkit/jtag/jtag_channel.h"

#include "hostkit/jtag/jtag_device.h"
#include "platform/guids.h"

#include <stdexcept>

namespace hostkit {

using namespace com;

namespace {

// Bit i of the vector is bit i of value, least significant first; value 5 with count 4 gives
// 1,0,1,0, and any positions past 32 stay 0.
std::vector<uint8_t> int_bits(int32_t value, size_t count) {
    std::vector<uint8_t> bits(count, 0);
    for (size_t i = 0; i < count && i < 32; ++i)
        bits[i] = static_cast<uint8_t>((static_cast<uint32_t>(value) >> i) & 1u);
    return bits;
}

// The inverse of int_bits: only the low bit of each entry counts, and entries past the 32nd are
// ignored.
int32_t bits_int(const std::vector<uint8_t>& bits) {
    uint32_t value = 0;
    for (size_t i = 0; i < bits.size() && i < 32; ++i)
        value |= static_cast<uint32_t>(bits[i] & 1u) << i;
    return static_cast<int32_t>(value);
}

size_t checked_count(int32_t bits) {
    if (bits < 1) throw std::invalid_argument("bit count " + std::to_string(bits) + " (must be 1 or more)");
    return static_cast<size_t>(bits);
}

TapState checked_state(int32_t code) {
    // Undefined passes valid_tap_state but is refused here, because a caller cannot ask the TAP to
    // go there.
    if (!valid_tap_state(code) || code == static_cast<int32_t>(TapState::Undefined))
        throw std::invalid_argument("TAP state " + std::to_string(code) + " (must be 1 to 16)");
    return static_cast<TapState>(code);
}

// These are the DR states from which shifting can resume without passing Capture-DR again.
bool in_dr_scan(TapState s) {
    return s == TapState::DrShift || s == TapState::DrExit1 || s == TapState::DrPause ||
           s == TapState::DrExit2;
}

} // namespace

const DispatchTable<JtagChannel>& JtagChannel::members() {
    static const DispatchTable<JtagChannel> table = {
        {0x7AE81, Member<&JtagChannel::Open>},           {0x7AE82, Member<&JtagChannel::Close>},
        {0x7AF1A, Member<&JtagChannel::GetDeviceCount>}, {0x7AF1B, Member<&JtagChannel::GetDevice>},
        {0x7AF1D, Member<&JtagChannel::Reset>},          {0x7AF23, Member<&JtagChannel::ShiftChainBits>},
        {0x7AF24, Member<&JtagChannel::ShiftDR>},        {0x7AF25, Member<&JtagChannel::ShiftDRCapture>},
        {0x7AF27, Member<&JtagChannel::ShiftDRString>},  {0x7AF2F, Member<&JtagChannel::ScanDR>},
        {0x7AF31, Member<&JtagChannel::ScanIR>},         {0x7AF35, Member<&JtagChannel::TransitionState>},
        {0x7AF36, Member<&JtagChannel::GotoState>},      {0x7AF37, Member<&JtagChannel::ParkInState>},
        {0x7AF38, Member<&JtagChannel::Clock>},          {0x7AF3B, Member<&JtagChannel::GetPort>},
    };
    return table;
}

JtagChannel::JtagChannel(std::unique_ptr<Cable> cable)
    : TableObject<JtagChannel>("JTagChannel"), tap_(std::move(cable)) {}

JtagChannel::~JtagChannel() {
    // Each device object is detached before the channel it refers to goes away.
    for (auto& d : devices_)
        d->detach();
}

void* JtagChannel::find_interface(const GUID& iid) {
    if (iid == IID_IJTagPinAccess) return static_cast<IJTagPinAccess*>(&pins_);
    if (iid == IID_IDispJTagChannel) return static_cast<IDispatch*>(this);
    return nullptr;
}

void JtagChannel::set_layout(std::vector<ChainDevice> layout) {
    for (auto& d : devices_)
        d->detach();
    devices_.clear();
    layout_ = std::move(layout);
    for (size_t i = 0; i < layout_.size(); ++i)
        devices_.push_back(make_object<JtagDevice>(this, static_cast<int>(i)));
    // All ones differs from any reset count the TAP reports, so after a layout change
    // idle_dr_length assumes a reset has happened since the last instruction scan.
    resets_at_last_ir_ = ~uint64_t{0};
}

JtagDevice* JtagChannel::device(int index) const {
    return index >= 0 && static_cast<size_t>(index) < devices_.size()
               ? devices_[static_cast<size_t>(index)].get()
               : nullptr;
}

const ChainDevice& JtagChannel::position(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= layout_.size())
        throw std::out_of_range("no device at chain index " + std::to_string(index) + " (the chain has " +
                                std::to_string(layout_.size()) + ")");
    return layout_[static_cast<size_t>(index)];
}

size_t JtagChannel::idle_dr_length(size_t device) const {
    // Reset loads IDCODE (or BYPASS where there is none); the channel's own instruction scans leave every
    // device it did not address in BYPASS.
    const bool reset_since_ir = tap_.reset_entries() != resets_at_last_ir_;
    // A device with a nonzero IDCODE counts 32 bits if a reset came after the channel's last IR
    // scan and 1 bit otherwise; a device whose idcode is 0 always counts 1.
    return reset_since_ir && layout_[device].idcode ? 32 : 1;
}

void JtagChannel::ensure_known_state() {
    // Only an Undefined state forces a reset, so a position the caller set up on purpose is kept.
    if (tap_.state() == TapState::Undefined) tap_.reset();
}

// --- Members -----------------------------------------------------------------------------------------

bool JtagChannel::Open() {
    // Only the outermost Open counts as a use and brings the TAP into a known state; nested Opens
    // only deepen the bracket.
    if (depth_++ == 0) {
        ++outer_opens_;
        try {
            ensure_known_state();
        } catch (...) {
            // The bracket never opened (a shared cable that cannot connect): the caller does not Close.
            --depth_;
            // depth_ is already back at 0, so let_go really releases a shared cable and forgets
            // the state before the exception goes on.
            let_go();
            throw;
        }
    }
    return true;
}

void JtagChannel::Close() {
    if (depth_ == 0) throw std::logic_error("Close without a matching Open");
    if (--depth_ != 0) return;
    // A cable that keeps the hardware is only flushed at the outermost Close, and its TAP state
    // stays valid for the next bracket.
    if (!tap_.cable().shared()) return tap_.cable().flush();
    let_go(); // flushes what is held back while the connection still works
}

void JtagChannel::let_go() {
    // Nothing happens inside an open bracket or on a cable that keeps the hardware, so both Open's
    // failure path and Close can call it without checking.
    if (depth_ != 0 || !tap_.cable().shared()) return;
    tap_.cable().release();
    // Other programs may use the hardware before the next use, so the tracked TAP state can no
    // longer be relied on.
    tap_.forget_state();
}

int32_t JtagChannel::GetDeviceCount() {
    return static_cast<int32_t>(layout_.size());
}

DispatchPtr JtagChannel::GetDevice(int32_t index) {
    // device() gives null for an index outside the chain instead of throwing.
    JtagDevice* d = device(index);
    return DispatchPtr(d);
}

void JtagChannel::Reset() {
    tap_.reset();
}

void JtagChannel::scan_ir(const std::vector<uint8_t>& instruction, int index) {
    const ChainDevice& target = position(index);
    if (instruction.size() != static_cast<size_t>(target.ir_length))
        throw std::invalid_argument("instruction of " + std::to_string(instruction.size()) +
                                    " bits for a device with a " + std::to_string(target.ir_length) +
                                    "-bit instruction register");
    // The device nearest TDO takes the first bits.
    std::vector<uint8_t> bits;
    // Walks from the last index, the one nearest TDO, down to 0. With two 10-bit devices and index
    // 0 addressed, ten BYPASS ones come first and the instruction last.
    for (size_t d = layout_.size(); d-- > 0;) {
        if (static_cast<int>(d) == index)
            bits.insert(bits.end(), instruction.begin(), instruction.end());
        else
            bits.insert(bits.end(), static_cast<size_t>(layout_[d].ir_length), 1); // BYPASS
    }
    ensure_known_state();
    tap_.go_to(TapState::IrShift);
    tap_.shift(bits.data(), bits.size(), true, false);
    tap_.go_to(TapState::Idle);
    // Records the reset count so idle_dr_length knows every other device is in BYPASS until the
    // next reset.
    resets_at_last_ir_ = tap_.reset_entries();
}

std::vector<uint8_t> JtagChannel::shift_dr(const std::vector<uint8_t>& data, int index, TapState end) {
    // Called only for its range check: it throws for an index outside the chain.
    position(index);
    size_t before = 0, after = 0; // bits of the devices on the TDO side, on the TDI side
    // Example: three devices at 1 idle bit each, index 1. before is 1 (device 2) and after is 1
    // (device 0): one discarded bit, then the data, then one zero pushing the data past device 0
    // into device 1.
    for (size_t d = 0; d < layout_.size(); ++d) {
        if (static_cast<int>(d) < index) after += idle_dr_length(d);
        if (static_cast<int>(d) > index) before += idle_dr_length(d);
    }
    ensure_known_state();
    // Already in Shift-DR: the caller positioned the scan. Coming back from Exit1/Pause/Exit2 continues
    // the scan without a new capture. Otherwise this scan starts at Capture-DR and first moves the other
    // devices' bits out of the way.
    const bool fresh = !in_dr_scan(tap_.state());
    if (tap_.state() != TapState::DrShift) tap_.go_to(TapState::DrShift);
    if (fresh) tap_.shift_constant(false, before, false, false);
    // The exit comes with the last data bit only when no TDI-side bits follow; otherwise it comes
    // with the trailing zeros.
    tap_.shift(data.data(), data.size(), after == 0, true);
    tap_.shift_constant(false, after, true, false);
    std::vector<uint8_t> captured = tap_.collect();
    // Shifts ending in Exit1 stay there, and in_dr_scan then lets the next shift resume the same
    // scan without a capture or leading pad bits.
    if (end != TapState::DrExit1) tap_.go_to(end);
    return captured;
}

void JtagChannel::ScanIR(int32_t instruction, int32_t index) {
    const ChainDevice& target = position(index);
    // The instruction is the integer's low ir_length bits, least significant bit shifted first.
    scan_ir(int_bits(instruction, static_cast<size_t>(target.ir_length)), index);
}

int32_t JtagChannel::ScanDR(int32_t value, int32_t bits, int32_t index) {
    // ScanDR finishes in Run-Test/Idle, while ShiftDR and ShiftDRCapture stop in Exit1 so a
    // following shift continues the same scan.
    return bits_int(shift_dr(int_bits(value, checked_count(bits)), index, TapState::Idle));
}

void JtagChannel::ShiftDR(int32_t value, int32_t bits, int32_t index) {
    // Identical to ShiftDRCapture except that the captured bits are dropped.
    shift_dr(int_bits(value, checked_count(bits)), index, TapState::DrExit1);
}

int32_t JtagChannel::ShiftDRCapture(int32_t value, int32_t bits, int32_t index) {
    return bits_int(shift_dr(int_bits(value, checked_count(bits)), index, TapState::DrExit1));
}

std::string JtagChannel::ShiftDRString(std::string text, int32_t index) {
    // Bit strings are written most significant first: the last character is shifted first.
    std::vector<uint8_t> data(text.size());
    // "110" gives data 0,1,1: the rightmost character goes into TDI first.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[text.size() - 1 - i];
        if (c != '0' && c != '1')
            throw std::invalid_argument("bit string holds '" + std::string(1, c) + "' (only 0 and 1)");
        data[i] = c == '1';
    }
    if (data.empty()) throw std::invalid_argument("empty bit string");
    const std::vector<uint8_t> captured = shift_dr(data, index, TapState::DrExit1);
    // The captured bits are written back the same way, so the first bit out becomes the last
    // character.
    std::string out(captured.size(), '0');
    for (size_t i = 0; i < captured.size(); ++i)
        out[captured.size() - 1 - i] = captured[i] ? '1' : '0';
    return out;
}

std::string JtagChannel::ShiftChainBits(int32_t level, int32_t count, bool exit) {
    if (count < 0)
        throw std::invalid_argument("bit count " + std::to_string(count) + " (must not be negative)");
    if (level != 0 && level != 1)
        throw std::invalid_argument("TDI level " + std::to_string(level) + " (0 or 1)");
    ensure_known_state();
    // Either shift state is kept; from any other state the TAP enters Shift-DR.
    if (tap_.state() != TapState::DrShift && tap_.state() != TapState::IrShift) tap_.go_to(TapState::DrShift);
    tap_.shift_constant(level == 1, static_cast<size_t>(count), exit, true);
    const std::vector<uint8_t> captured = tap_.collect();
    // The first character is the last bit out.
    std::string out(captured.size(), '0');
    for (size_t i = 0; i < captured.size(); ++i)
        out[captured.size() - 1 - i] = captured[i] ? '1' : '0';
    return out;
}

void JtagChannel::TransitionState(int32_t from, int32_t to) {
    const TapState target = checked_state(to);
    // An Undefined start forces nothing: the move begins wherever the TAP already is.
    if (from != static_cast<int32_t>(TapState::Undefined)) tap_.go_to(checked_state(from));
    tap_.go_to(target);
}

void JtagChannel::GotoState(int32_t state) {
    tap_.go_to(checked_state(state));
}

void JtagChannel::ParkInState(int32_t state) {
    // Parking goes through the same path as GotoState.
    tap_.go_to(checked_state(state));
}

void JtagChannel::Clock(int32_t tms) {
    if (tms != 0 && tms != 1) throw std::invalid_argument("TMS level " + std::to_string(tms) + " (0 or 1)");
    tap_.clock(tms == 1);
}

DispatchPtr JtagChannel::GetPort() {
    // Created on the first call and then reused, carrying the cable name as it was at that moment.
    if (!port_) port_ = DispatchPtr(new JtagPort(tap_.cable().name()));
    return port_;
}

// --- Pin access --------------------------------------------------------------------------------------

HRESULT JtagChannel::PinAccess::QueryInterface(const GUID& iid, void** object) {
    return owner_.QueryInterface(iid, object);
}

HRESULT JtagChannel::PinAccess::GetTDO(int32_t* level) {
    if (!level) return E_POINTER;
    // read_tdo is a round trip to the cable; any exception it throws, CableError included, is
    // turned into E_FAIL.
    try {
        *level = owner_.tap_.cable().read_tdo() ? 1 : 0;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT JtagChannel::PinAccess::SetTRST(int32_t level) {
    if (level != 0 && level != 1) return E_INVALIDARG;
    // false from set_trst means there is no such line and becomes E_NOTIMPL; a cable failure
    // becomes E_FAIL.
    try {
        // The line is active low: level 0 holds the controllers in reset.
        return owner_.tap_.set_trst(level == 0) ? S_OK : E_NOTIMPL;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT JtagChannel::PinAccess::GetFlushCount(uint64_t* count) {
    if (!count) return E_POINTER;
    *count = owner_.tap_.updates();
    return S_OK;
}

HRESULT JtagChannel::PinAccess::Sync() {
    try {
        // Sends whatever the cable holds back; a failure comes back as E_FAIL instead of an
        // exception.
        owner_.tap_.cable().flush();
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

// --- Port --------------------------------------------------------------------------------------------

JtagPort::JtagPort(std::string cable_name)
    : TableObject<JtagPort>("JTagPort"), cable_name_(std::move(cable_name)) {}

const DispatchTable<JtagPort>& JtagPort::members() {
    static const DispatchTable<JtagPort> table = {{1, Member<&JtagPort::GetName>},
                                                  {2, Member<&JtagPort::GetNumber>}};
    return table;
}

} // namespace hostkit
