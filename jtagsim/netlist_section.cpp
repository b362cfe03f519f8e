/*
 * Turns a Netlist into the section's byte layout and parses one back, field by field in the same
 * order: nets, cells, ports, clock. Writer appends little-endian integers and u16-length texts to
 * a growing buffer. Reader walks a borrowed span with a cursor and checks the bytes left before
 * every read, so a cut section throws instead of reading past the end. Writing checks the netlist
 * and the limits before it emits anything. Reading checks each count, kind and flag as it goes,
 * then requires the span to be used up and runs Netlist::check on the result.
 */
#include "jtagsim/netlist_section.h"

#include <fmt/core.h>
#include <limits>
#include <stdexcept>
#include <string>

namespace jtagsim {

namespace {

// The init byte uses 0 and 1 for the levels and this value for a flip-flop without one; anything
// above it is refused on reading.
constexpr uint8_t kNoInit = 2;
// Written in place of a port index when there is no clock port.
constexpr uint32_t kNoClock = UINT32_MAX;
// Bytes each item needs at least, so a count can be checked against what is left before allocating.
constexpr size_t kMinNetBytes = 2;
// Kind and init bytes plus the output net; each input a kind has adds 4 bytes, so this is the
// floor, reached by a constant cell.
constexpr size_t kMinCellBytes = 2 + 4;
// Direction byte, the two text lengths (both names may be empty) and the net.
constexpr size_t kMinPortBytes = 1 + 2 + 2 + 4;

class Writer {
public:
    void u8(uint8_t value) { out_.push_back(value); }
    void u32(uint32_t value) { put(value, 4); }
    void u64(uint64_t value) { put(value, 8); }
    void text(const std::string& value, const std::string& what) {
        // The length prefix is a u16, so a text of 65536 bytes or more cannot be carried; `what`
        // names it in the error.
        if (value.size() > std::numeric_limits<uint16_t>::max())
            throw std::invalid_argument(fmt::format("netlist: {} is {} bytes long, over the limit of {}",
                                                    what, value.size(),
                                                    std::numeric_limits<uint16_t>::max()));
        put(value.size(), 2);
        out_.insert(out_.end(), value.begin(), value.end());
    }
    // Hands the buffer over by move, so it is meant as the last call on a Writer.
    std::vector<uint8_t> take() { return std::move(out_); }

private:
    // Least significant byte first: put(0x12345678, 4) appends 78 56 34 12.
    void put(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    std::vector<uint8_t> out_;
};

class Reader {
public:
    // The Reader borrows the bytes, so they must outlive it.
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}

    uint8_t u8(const char* what) { return static_cast<uint8_t>(get(1, what)); }
    uint32_t u32(const char* what) { return static_cast<uint32_t>(get(4, what)); }
    uint64_t u64(const char* what) { return get(8, what); }
    std::string text(const char* what) {
        // The length is read first and checked against the bytes left before the string is built
        // from them.
        size_t size = get(2, what);
        need(size, what);
        std::string value(reinterpret_cast<const char*>(data_.data() + at_), size);
        at_ += size;
        return value;
    }
    // A count of items of at least `item_bytes` each, refused when over `limit` or when the rest of
    // the section could not hold that many.
    uint32_t count(const char* what, uint32_t limit, size_t item_bytes) {
        uint32_t n = u32(what);
        if (n > limit)
            throw std::invalid_argument(
                fmt::format("netlist section: {} {} over the limit of {}", n, what, limit));
        // The product is taken in 64 bits, so a huge count cannot wrap. For example, 1000 cells
        // need at least 6000 bytes, so with 5000 left the count is refused before anything is
        // reserved.
        if (static_cast<uint64_t>(n) * item_bytes > data_.size() - at_)
            throw std::invalid_argument(fmt::format(
                "netlist section: {} {} cannot fit in the {} bytes left (cut or corrupted section)", n, what,
                data_.size() - at_));
        return n;
    }
    void finish() const {
        // Any unread byte after the clock fields is an error, so a section with trailing data is
        // refused.
        if (at_ != data_.size())
            throw std::invalid_argument(
                fmt::format("netlist section: {} bytes left over after the clock", data_.size() - at_));
    }

private:
    void need(size_t bytes, const char* what) const {
        // at_ never passes data_.size(), so the subtraction cannot wrap.
        if (data_.size() - at_ < bytes)
            throw std::invalid_argument(
                fmt::format("netlist section: cut short in {} at byte {}", what, at_));
    }
    // Reads `bytes` bytes little-endian and moves the cursor only after the bounds check has
    // passed.
    uint64_t get(int bytes, const char* what) {
        need(static_cast<size_t>(bytes), what);
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(data_[at_ + static_cast<size_t>(i)]) << (8 * i);
        at_ += static_cast<size_t>(bytes);
        return value;
    }

    std::span<const uint8_t> data_;
    size_t at_ = 0;
};

} // namespace

std::vector<uint8_t> write_netlist_section(const Netlist& netlist) {
    // Checked first, so a section is written only for a netlist that reading back will accept.
    netlist.check();
    if (netlist.nets.size() > kMaxNetlistNets || netlist.cells.size() > kMaxNetlistCells ||
        netlist.ports.size() > kMaxNetlistPorts)
        throw std::invalid_argument(
            fmt::format("netlist: {} nets, {} cells and {} ports are over the limits of {}, {} and {}",
                        netlist.nets.size(), netlist.cells.size(), netlist.ports.size(), kMaxNetlistNets,
                        kMaxNetlistCells, kMaxNetlistPorts));
    // The same limit the reader enforces, so whatever is written reads back.
    if (netlist.clock_hz > kMaxClockHz)
        throw std::invalid_argument(fmt::format("netlist: a clock of {} Hz is over the limit of {} Hz",
                                                netlist.clock_hz, kMaxClockHz));

    Writer out;
    // The sizes were bounded above, so the u32 casts keep their values.
    out.u32(static_cast<uint32_t>(netlist.nets.size()));
    for (const std::string& name : netlist.nets)
        out.text(name, "net name '" + name.substr(0, 32) + "'");
    out.u32(static_cast<uint32_t>(netlist.cells.size()));
    for (const NetlistCell& cell : netlist.cells) {
        out.u8(static_cast<uint8_t>(cell.kind));
        out.u8(cell.init ? static_cast<uint8_t>(*cell.init) : kNoInit);
        // Only the inputs the kind uses are written. Reading back leaves the rest at 0, which
        // NetlistCell::operator== ignores, so the round trip compares equal.
        for (int k = 0; k < gate_input_count(cell.kind); ++k)
            out.u32(cell.inputs[k]);
        out.u32(cell.output);
    }
    out.u32(static_cast<uint32_t>(netlist.ports.size()));
    for (const NetlistPort& port : netlist.ports) {
        out.u8(port.direction == PortDirection::Input ? 0 : 1);
        out.text(port.name, "port name '" + port.name.substr(0, 32) + "'");
        out.text(port.ball, "ball name");
        out.u32(port.net);
    }
    out.u32(netlist.clock_port ? static_cast<uint32_t>(*netlist.clock_port) : kNoClock);
    out.u64(netlist.clock_hz);
    return out.take();
}

Netlist read_netlist_section(std::span<const uint8_t> data) {
    Reader in(data);
    Netlist netlist;
    // Each count is checked against its limit and the bytes left before reserve, so a corrupted
    // count cannot force a large allocation.
    uint32_t nets = in.count("nets", kMaxNetlistNets, kMinNetBytes);
    netlist.nets.reserve(nets);
    for (uint32_t i = 0; i < nets; ++i)
        netlist.nets.push_back(in.text("a net name"));

    uint32_t cells = in.count("cells", kMaxNetlistCells, kMinCellBytes);
    netlist.cells.reserve(cells);
    for (uint32_t i = 0; i < cells; ++i) {
        NetlistCell cell;
        uint8_t kind = in.u8("a cell kind");
        // The kind is checked before the cast, and before gate_input_count uses it to decide how
        // many input nets follow.
        if (kind >= kGateKindCount)
            throw std::invalid_argument(fmt::format("netlist section: cell {} has unknown kind {}", i, kind));
        cell.kind = static_cast<GateKind>(kind);
        uint8_t init = in.u8("a cell's initial value");
        if (init > kNoInit)
            throw std::invalid_argument(
                fmt::format("netlist section: cell {} has initial value {}, not 0, 1 or 2", i, init));
        // An init on a gate is accepted here; netlist.check at the end refuses it.
        if (init != kNoInit) cell.init = init == 1;
        for (int k = 0; k < gate_input_count(cell.kind); ++k)
            cell.inputs[k] = in.u32("a cell input");
        cell.output = in.u32("a cell output");
        netlist.cells.push_back(cell);
    }

    uint32_t ports = in.count("ports", kMaxNetlistPorts, kMinPortBytes);
    netlist.ports.reserve(ports);
    for (uint32_t i = 0; i < ports; ++i) {
        NetlistPort port;
        uint8_t direction = in.u8("a port direction");
        if (direction > 1)
            throw std::invalid_argument(fmt::format(
                "netlist section: port {} has direction {}, not 0 (input) or 1 (output)", i, direction));
        port.direction = direction == 0 ? PortDirection::Input : PortDirection::Output;
        port.name = in.text("a port name");
        port.ball = in.text("a ball name");
        port.net = in.u32("a port net");
        netlist.ports.push_back(std::move(port));
    }

    uint32_t clock = in.u32("the clock port");
    netlist.clock_hz = in.u64("the clock frequency");
    // The index is not range-checked here; the netlist rules in check apply at the end.
    if (clock != kNoClock) netlist.clock_port = clock;
    if (netlist.clock_hz > kMaxClockHz)
        throw std::invalid_argument(fmt::format(
            "netlist section: a clock of {} Hz is over the limit of {} Hz", netlist.clock_hz, kMaxClockHz));
    // Trailing bytes are reported before the netlist rules are checked.
    in.finish();
    // Net ids, drivers, balls, the clock and loops span the whole netlist, so they can only be
    // checked once everything has been read.
    netlist.check();
    return netlist;
}

} // namespace jtagsim
