/*
 * Exercises the Netlist data structure, its consistency check and combinational ordering, the
 * binary netlist section that carries it, and bitstreams that embed that section. blinker builds
 * one netlist touching every gate kind. Most tests damage a copy of it in one place and look for a
 * specific phrase in the invalid_argument text. The section holds the net names first, each with a
 * two-byte length, then the cells; the reader refuses any cut, oversize count or leftover byte. A
 * bitstream with a netlist is written as version kBitstreamVersionNetlist, and one without as
 * kBitstreamVersionPins.
 */
#include "bitstream_edit.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/netlist.h"
#include "jtagsim/netlist_section.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace jtagsim {
namespace {

// A blinker with an echoed switch: clk on A1, sw on B1 echoed to led[1] on C2, a toggling register on
// led[0] at C1; plus one cell of every other kind hanging off them, so every kind is carried.
Netlist blinker() {
    // Nets 0 to 4 are clk, sw, q, d and echo, and the loop adds 12 unnamed ones, 17 in all, so net
    // 16 is the last valid index.
    Netlist n;
    NetId clk = n.add_net("clk");
    NetId sw = n.add_net("sw");
    NetId q = n.add_net("q");
    NetId d = n.add_net("d");
    NetId echo = n.add_net("echo");
    n.cells.push_back({GateKind::Not, {q}, d, std::nullopt});
    // Inputs are D then clock; an initial value is allowed only on a flip-flop.
    n.cells.push_back({GateKind::DffP, {d, clk}, q, true});
    n.cells.push_back({GateKind::Buf, {sw}, echo, std::nullopt});
    NetId last = echo;
    for (GateKind kind :
         {GateKind::Const0, GateKind::Const1, GateKind::And, GateKind::Nand, GateKind::Or, GateKind::Nor,
          GateKind::Xor, GateKind::Xnor, GateKind::AndNot, GateKind::OrNot, GateKind::Mux, GateKind::DffN}) {
        NetId out = n.add_net();
        // Each extra cell is given three inputs whatever its kind needs, and the check still
        // accepts it.
        n.cells.push_back({kind, {last, q, sw}, out, std::nullopt});
        last = out;
    }
    n.ports.push_back({"clk", PortDirection::Input, "A1", clk});
    n.ports.push_back({"sw", PortDirection::Input, "B1", sw});
    n.ports.push_back({"led[0]", PortDirection::Output, "C1", q});
    n.ports.push_back({"led[1]", PortDirection::Output, "C2", echo});
    // Port 0 is clk, so the check requires it to be an input with a non-zero frequency.
    n.clock_port = 0;
    n.clock_hz = 1000;
    return n;
}

TEST(Netlist, KindNamesRoundTripAndInputCountsFollowTheGateLibrary) {
    // Every kind from 0 to kGateKindCount - 1 must survive the trip to its name and back, so a new
    // kind without a name fails here.
    for (int i = 0; i < kGateKindCount; ++i) {
        auto kind = static_cast<GateKind>(i);
        EXPECT_EQ(gate_kind_from_name(gate_kind_name(kind)), kind);
    }
    // An unknown name gives nullopt rather than a default kind.
    EXPECT_EQ(gate_kind_from_name("DFF_PP"), std::nullopt);
    EXPECT_EQ(gate_input_count(GateKind::Const1), 0);
    EXPECT_EQ(gate_input_count(GateKind::Not), 1);
    EXPECT_EQ(gate_input_count(GateKind::AndNot), 2);
    EXPECT_EQ(gate_input_count(GateKind::Mux), 3);
    // Flip-flops count two inputs, D and clock.
    EXPECT_EQ(gate_input_count(GateKind::DffN), 2);
}

TEST(Netlist, SoundNetlistPassesItsCheck) {
    EXPECT_NO_THROW(blinker().check());
}

TEST(Netlist, EveryFaultIsRefusedNamingIt) {
    struct Case {
        const char* what;
        std::function<void(Netlist&)> damage;
        const char* reason;
    };
    // Worked bounds: there are 17 nets, so net 17 in the port case is one past the end. The
    // blinker has 4 ports, so port 9 is out of range and port 2 is the output led[0].
    const Case cases[] = {
        {"cell input out of range", [](Netlist& n) { n.cells[0].inputs[0] = 99; }, "names net 99"},
        {"cell output out of range", [](Netlist& n) { n.cells[2].output = 5000; }, "names net 5000"},
        {"port net out of range", [](Netlist& n) { n.ports[3].net = 17; }, "port 'led[1]' names net 17"},
        {"two cells drive one net", [](Netlist& n) { n.cells[2].output = n.cells[0].output; },
         "already has a driver"},
        {"input port and cell drive one net", [](Netlist& n) { n.ports[1].net = n.cells[0].output; },
         "already has a driver"},
        {"ball used twice", [](Netlist& n) { n.ports[3].ball = "C1"; }, "ball C1 carries two ports"},
        {"lower-case ball", [](Netlist& n) { n.ports[3].ball = "c2"; }, "not a ball name"},
        {"empty ball", [](Netlist& n) { n.ports[3].ball = ""; }, "not a ball name"},
        {"clock is an output", [](Netlist& n) { n.clock_port = 2; }, "not an input"},
        {"clock port out of range", [](Netlist& n) { n.clock_port = 9; }, "the clock is port 9"},
        {"clock without frequency", [](Netlist& n) { n.clock_hz = 0; }, "no frequency"},
        {"initial value on a gate", [](Netlist& n) { n.cells[0].init = false; }, "initial value"},
        {"loop through one gate", [](Netlist& n) { n.cells[0].inputs[0] = n.cells[0].output; },
         "combinational loop through net 3 (d)"},
    };
    // Each case damages a fresh blinker. An input port counts as a driver of its net just as a
    // cell output does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Netlist n = blinker();
        c.damage(n);
        try {
            n.check();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // Only the substring is compared, so the full message may carry more context.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(Netlist, LoopIsNamedByANetOnItNotByOneBehindIt) {
    // a -> b -> c -> b: the loop is b/c; a feeds it and d hangs behind it.
    Netlist n;
    // d is driven from c but feeds nothing back, and a drives b from outside, so neither is on the
    // loop.
    NetId a = n.add_net("a"), b = n.add_net("b"), c = n.add_net("c"), d = n.add_net("d");
    n.cells.push_back({GateKind::Not, {c}, d, std::nullopt});
    n.cells.push_back({GateKind::And, {a, c}, b, std::nullopt});
    n.cells.push_back({GateKind::Not, {b}, c, std::nullopt});
    n.ports.push_back({"a", PortDirection::Input, "A1", a});
    try {
        // Run on an unchecked netlist, combinational_order finds the loop itself.
        n.combinational_order();
        FAIL() << "loop accepted";
    } catch (const std::invalid_argument& e) {
        std::string message = e.what();
        EXPECT_TRUE(message.find("(b)") != std::string::npos || message.find("(c)") != std::string::npos)
            << message;
    }
}

TEST(Netlist, LoopThroughAFlipFlopIsNoCombinationalLoop) {
    Netlist n = blinker(); // q -> NOT -> d -> DFF -> q
    EXPECT_NO_THROW(n.combinational_order());
}

TEST(Netlist, GatesAreOrderedAfterTheirDrivers) {
    // A chain of inverters listed from the far end, so the listed order is the wrong one.
    Netlist n;
    const int length = 50;
    for (int i = 0; i <= length; ++i)
        n.add_net();
    for (int i = length - 1; i >= 0; --i)
        n.cells.push_back({GateKind::Not, {static_cast<NetId>(i)}, static_cast<NetId>(i + 1), std::nullopt});
    // order lists cell indices; position inverts it to give each cell's place in that order.
    auto order = n.combinational_order();
    ASSERT_EQ(order.size(), n.cells.size());
    std::vector<size_t> position(n.cells.size());
    for (size_t k = 0; k < order.size(); ++k)
        position[order[k]] = k;
    // Cell 49 reads net 0, which has no driver, so it must come first and cell 0 last: the order
    // is the reverse of the listing.
    for (size_t i = 0; i + 1 < n.cells.size(); ++i) // cell i reads what cell i + 1 writes
        EXPECT_GT(position[i], position[i + 1]);
}

TEST(NetlistSection, RoundTripsEveryField) {
    Netlist n = blinker();
    // Equality of the read-back netlist covers it with its clock port and frequency set.
    EXPECT_EQ(read_netlist_section(write_netlist_section(n)), n);
    // The round trip is repeated without a clock port and with zero frequency, and then for an
    // empty netlist.
    n.clock_port.reset();
    n.clock_hz = 0;
    EXPECT_EQ(read_netlist_section(write_netlist_section(n)), n);
    EXPECT_EQ(read_netlist_section(write_netlist_section(Netlist{})), Netlist{});
}

TEST(NetlistSection, EveryCutIsRefused) {
    auto section = write_netlist_section(blinker());
    // Every strict prefix, from no bytes to one short of the end, must throw.
    for (size_t size = 0; size < section.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_THROW(read_netlist_section(std::span(section).first(size)), std::invalid_argument);
    }
}

// Writes value lowest byte first, matching the little-endian counts in the section; at + 3 must be
// inside bytes.
void put_u32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(NetlistSection, DamageIsRefusedWithItsReason) {
    const auto good = write_netlist_section(blinker());
    // Offsets in the blinker's section: the net names come first ("clk", "sw", "q", "d", "echo", then
    // twelve unnamed nets), then the cells.
    const size_t cells_at = 4 + (2 + 3) + (2 + 2) + (2 + 1) + (2 + 1) + (2 + 4) + 12 * 2;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    // 1 << 20 nets is under the count limit, but each net needs at least two bytes, far more than
    // the section has.
    const Case cases[] = {
        {"absurd net count", [](auto& s) { put_u32(s, 0, 0xFFFFFFFF); }, "over the limit"},
        {"net count beyond the bytes", [](auto& s) { put_u32(s, 0, 1u << 20); }, "cannot fit"},
        {"absurd cell count", [&](auto& s) { put_u32(s, cells_at, 0x7FFFFFFF); }, "over the limit"},
        {"unknown gate kind", [&](auto& s) { s[cells_at + 4] = 200; }, "unknown kind 200"},
        {"bad initial value", [&](auto& s) { s[cells_at + 5] = 7; }, "initial value 7"},
        {"input names no net", [&](auto& s) { put_u32(s, cells_at + 6, 12345); }, "names net 12345"},
        {"clock absurdly fast", [](auto& s) { s[s.size() - 1] = 0x40; }, "Hz is over the limit"},
        {"trailing bytes", [](auto& s) { s.push_back(0); }, "left over"},
    };
    // Every case starts from the good section, so only one fault is present at a time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto section = good;
        c.damage(section);
        try {
            read_netlist_section(section);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(NetlistSection, WriterRefusesWhatTheReaderWouldRefuse) {
    Netlist n = blinker();
    // One over kMaxClockHz is refused at writing, so a file the reader would reject is never
    // produced.
    n.clock_hz = kMaxClockHz + 1;
    EXPECT_THROW(write_netlist_section(n), std::invalid_argument);
    n = blinker();
    n.cells[0].inputs[0] = n.cells[0].output;
    EXPECT_THROW(write_netlist_section(n), std::invalid_argument);
    n = blinker();
    // 70000 characters do not fit a two-byte name length, whose largest value is 65535.
    n.ports[0].name.assign(70000, 'x');
    EXPECT_THROW(write_netlist_section(n), std::invalid_argument);
}

// There is no design text, only a netlist and 100 payload bytes, so the writer must choose the
// netlist version.
Bitstream with_netlist() {
    Bitstream stream;
    stream.idcode = 0x025030DD;
    stream.usercode = 0x12345678;
    stream.payload = filler_payload(100, 2);
    stream.netlist = blinker();
    return stream;
}

TEST(BitstreamNetlist, CarriedNetlistReadsBackAsVersion2) {
    auto file = write_bitstream(with_netlist());
    // bitstream_file_size accounts for the netlist section as well as the payload.
    EXPECT_EQ(file.size(), bitstream_file_size(with_netlist(), 100));
    // The version byte sits four bytes after the padding, right behind the sync word.
    EXPECT_EQ(file[kPaddingBytes + 4], kBitstreamVersionNetlist);
    auto check = read_bitstream(file);
    ASSERT_TRUE(check.bitstream) << check.error;
    EXPECT_EQ(check.bitstream->netlist, blinker());
    EXPECT_EQ(check.bitstream->payload, with_netlist().payload);
    EXPECT_EQ(check.bitstream->usercode, 0x12345678u);
}

TEST(BitstreamNetlist, PinDesignBitstreamStaysVersion1WithoutNetlist) {
    Bitstream stream = with_netlist();
    // Removing the netlist and giving design text must drop the file back to the pin version.
    stream.netlist.reset();
    stream.design = "A1=1";
    auto file = write_bitstream(stream);
    EXPECT_EQ(file[kPaddingBytes + 4], kBitstreamVersionPins);
    auto check = read_bitstream(file);
    ASSERT_TRUE(check.bitstream) << check.error;
    EXPECT_FALSE(check.bitstream->netlist);
    EXPECT_EQ(check.bitstream->design, "A1=1");
}

TEST(BitstreamNetlist, FileSizeOptionCountsTheNetlist) {
    Bitstream stream = with_netlist();
    stream.payload.clear();
    // The 5000 bytes include the netlist section, and the reader still recovers the full netlist.
    auto file = write_bitstream(stream, 5000);
    EXPECT_EQ(file.size(), 5000u);
    auto check = read_bitstream(file);
    ASSERT_TRUE(check.bitstream) << check.error;
    EXPECT_EQ(check.bitstream->netlist, blinker());
}

TEST(BitstreamNetlist, DamagedNetlistWithAGoodCrcIsRefused) {
    // The CRC only guards the transfer; a netlist written wrong must still be caught.
    auto section = write_netlist_section(blinker());
    // A net count far over the limit makes the section unreadable on its own terms.
    put_u32(section, 0, 0xFFFFFFF0); // net count
    // The error must name the netlist section, showing that the refusal comes from parsing it and
    // not from the CRC.
    auto file = with_section(write_bitstream(with_netlist()), section);
    auto check = read_bitstream(file);
    EXPECT_FALSE(check.bitstream);
    EXPECT_NE(check.error.find("netlist section"), std::string::npos) << check.error;
}

TEST(BitstreamNetlist, NetlistLengthOverTheLimitIsRefused) {
    auto file = write_bitstream(with_netlist());
    // All ones in the length word at this header offset exceed the reader's limits.
    put_u32(file, kPaddingBytes + 20, 0xFFFFFFFF);
    auto check = read_bitstream(file);
    EXPECT_FALSE(check.bitstream);
    EXPECT_NE(check.error.find("limits"), std::string::npos) << check.error;
}

} // namespace
} // namespace jtagsim
