/*
 * Drives RemoteBitbangSession and XvcSession with hand-built request bytes against chains built
 * from device specs, and checks the answers, the returned status and the resulting TAP state.
 * Helpers build the byte streams: one remote_bitbang clock per request group, and XVC shift
 * commands with little-endian lengths and bit-packed vectors. Each test makes a fresh session.
 * feed appends to the out string across calls, so inputs fed in pieces must give the same text as
 * inputs fed whole.
 */
#include "jtagsim/session.h"

#include <gtest/gtest.h>

namespace jtagsim {
namespace {

// The span views the string's own buffer, so it is valid only while that string lives. The
// temporaries passed straight into feed last until the call returns.
std::span<const uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// remote_bitbang requests for one TCK cycle, reading TDO while TCK is low.
std::string bitbang_clock(bool tms, bool tdi, bool read) {
    // The digit's value is TCK*4 + TMS*2 + TDI. The first write has TCK low, the optional R
    // samples TDO before the rising edge, and '4'+pins raises TCK. For example, tms true, tdi
    // false and read true give "2R6".
    int pins = (tms ? 2 : 0) | (tdi ? 1 : 0);
    std::string s(1, static_cast<char>('0' + pins));
    if (read) s += 'R';
    s += static_cast<char>('4' + pins);
    return s;
}

// Reset, Run-Test/Idle, then Shift-DR, then 32 bits read.
std::string bitbang_read_idcode() {
    std::string s;
    for (int i = 0; i < 5; ++i)
        s += bitbang_clock(true, false, false);
    // From Test-Logic-Reset, TMS 0,1,0,0 steps through Run-Test/Idle, Select-DR-Scan and
    // Capture-DR into Shift-DR.
    for (bool tms : {false, true, false, false})
        s += bitbang_clock(tms, false, false);
    // TMS goes high only on the 32nd bit, so that shift also leaves Shift-DR for Exit1-DR, and
    // nothing past the 32 bits is read.
    for (int i = 0; i < 32; ++i)
        s += bitbang_clock(i == 31, false, true);
    return s;
}

uint32_t ascii_bits(const std::string& answer) {
    uint32_t value = 0;
    // The first answer character is bit 0. Any character other than '1' leaves its bit clear, and
    // characters past the 32nd are ignored.
    for (size_t i = 0; i < answer.size() && i < 32; ++i)
        if (answer[i] == '1') value |= 1u << i;
    return value;
}

TEST(RemoteBitbang, ReadsTheIdCodeBitByBit) {
    auto chain = Chain::from_spec("EP2AGX45CU17");
    RemoteBitbangSession session(*chain);
    std::string out;
    EXPECT_EQ(session.feed(bytes(bitbang_read_idcode()), out), SessionStatus::Open);
    // Each R request gives one answer character, so 32 reads give 32 characters.
    ASSERT_EQ(out.size(), 32u);
    EXPECT_EQ(ascii_bits(out), 0x025120DDu);
}

TEST(RemoteBitbang, SameAnswersWhenTheRequestsArriveByteByByte) {
    auto chain = Chain::from_spec("XC6SLX9,EP2AGX95DF25");
    RemoteBitbangSession session(*chain);
    std::string out;
    // Each feed gets one byte, so the pin levels and TAP position must carry over between calls,
    // and out collects the answers of every call.
    for (char c : bitbang_read_idcode())
        ASSERT_EQ(session.feed(bytes(std::string(1, c)), out), SessionStatus::Open);
    // With two devices in the chain, only the first 32 bits to reach TDO are read, and the
    // expected value differs from the single-device test.
    EXPECT_EQ(ascii_bits(out), 0x025130DDu);
}

TEST(RemoteBitbang, QuitEndsTheSessionAndLampAndResetsAreUnderstood) {
    auto chain = Chain::from_spec("EP2AGX45CU17");
    RemoteBitbangSession session(*chain);
    std::string out;
    // The session stops at the space. No earlier byte was a read, so out stays empty, which the
    // final check for "1" relies on.
    EXPECT_EQ(session.feed(bytes("Bb B rsu"), out), SessionStatus::Malformed); // space is not a request
    RemoteBitbangSession second(*chain);
    // B, b, B leaves the lamp on, so the last lamp request wins. The letters r, s and u are
    // accepted as reset requests.
    EXPECT_EQ(second.feed(bytes("BbBrsur"), out), SessionStatus::Open);
    EXPECT_TRUE(second.lamp());
    // R answers one bit, Q closes the session, and the trailing R gets no answer.
    EXPECT_EQ(second.feed(bytes("RQR"), out), SessionStatus::Closed);
    EXPECT_EQ(out, "1"); // nothing after Q is answered
}

TEST(RemoteBitbang, TrstRequestHoldsTheTapInReset) {
    auto chain = Chain::from_spec("EP2AGX45CU17");
    RemoteBitbangSession session(*chain);
    std::string out;
    // To Run-Test/Idle, then Select-DR.
    session.feed(bytes("26262626260406"), out);
    // The bytes above are five TMS-high clocks ("26" pairs) into Test-Logic-Reset, then "04", a
    // TMS-low clock into Run-Test/Idle, then "06", a TMS-high clock into Select-DR-Scan.
    ASSERT_EQ(chain->device(0).state(), TapState::SelectDrScan);
    session.feed(bytes("t0404"), out); // TRST asserted: clocks do nothing
    EXPECT_EQ(chain->device(0).state(), TapState::TestLogicReset);
    // r releases the reset, and the one TMS-low clock then moves the TAP from Test-Logic-Reset to
    // Run-Test/Idle.
    session.feed(bytes("r04"), out);
    EXPECT_EQ(chain->device(0).state(), TapState::RunTestIdle);
}

TEST(RemoteBitbang, UnknownByteIsMalformedAndNamed) {
    auto chain = Chain::from_spec("EP2AGX45CU17");
    for (std::string input :
         {std::string("04x"), std::string("8"), std::string("\n"), std::string("\0", 1)}) {
        // The inputs are a bad byte after a valid clock, '8' just past the '0'..'7' digits, a
        // newline, and a NUL byte. The NUL case needs the length argument, since a string built
        // from "\0" alone would be empty.
        RemoteBitbangSession session(*chain);
        std::string out;
        EXPECT_EQ(session.feed(bytes(input), out), SessionStatus::Malformed) << input;
        EXPECT_NE(session.error().find("0x"), std::string::npos);
    }
}

// XVC

std::string le32(uint32_t v) {
    // The bytes come out least significant first, the order the XVC length and settck fields use.
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
    return s;
}

std::string xvc_shift(const std::vector<bool>& tms, const std::vector<bool>& tdi) {
    // Each vector takes ceil(bits/8) bytes. The 41-bit ID read uses 6 bytes per vector.
    size_t bytes_per_vector = (tms.size() + 7) / 8;
    std::string tms_bytes(bytes_per_vector, '\0'), tdi_bytes(bytes_per_vector, '\0');
    for (size_t i = 0; i < tms.size(); ++i) {
        // Bit i goes to byte i/8 at position i%8, least significant bit first. tdi must be at
        // least as long as tms.
        if (tms[i]) tms_bytes[i / 8] = static_cast<char>(tms_bytes[i / 8] | (1 << (i % 8)));
        if (tdi[i]) tdi_bytes[i / 8] = static_cast<char>(tdi_bytes[i / 8] | (1 << (i % 8)));
    }
    // The command is "shift:", then the bit count as le32, then all TMS bytes, then all TDI bytes.
    return "shift:" + le32(static_cast<uint32_t>(tms.size())) + tms_bytes + tdi_bytes;
}

// Reset, Shift-DR, 32 bits: the TDO bits 9..40 are the ID code.
std::string xvc_read_idcode() {
    // Five TMS-high clocks reset the TAP. Then 0,1,0,0 enter Shift-DR on the ninth clock (index
    // 8), so shifting starts at index 9.
    std::vector<bool> tms = {true, true, true, true, true, false, true, false, false};
    // This appends 32 TMS-low shift clocks for 41 in all. back() then raises TMS on the last one
    // to leave Shift-DR.
    tms.resize(9 + 32, false);
    tms.back() = true;
    return xvc_shift(tms, std::vector<bool>(tms.size(), false));
}

uint32_t idcode_from_xvc_answer(const std::string& answer) {
    uint32_t value = 0;
    // TDO bit 9+i sits in byte (9+i)/8 at position (9+i)%8. For example, ID bit 0 is byte 1, bit
    // 1, and ID bit 31 is byte 5, bit 0.
    for (int i = 0; i < 32; ++i)
        if ((static_cast<uint8_t>(answer[(9 + i) / 8]) >> ((9 + i) % 8)) & 1) value |= 1u << i;
    return value;
}

TEST(Xvc, GetInfoSetTckAndShift) {
    auto chain = Chain::from_spec("EP2AGX260FF35");
    XvcSession session(*chain);
    std::string out;
    EXPECT_EQ(session.feed(bytes("getinfo:"), out), SessionStatus::Open);
    // The number after the colon is the largest vector size the server takes, in bytes. The
    // bit-count limit checked in ViolationsAreMalformed follows from it.
    EXPECT_EQ(out, "xvcServer_v1.0:2048\n");
    out.clear();
    EXPECT_EQ(session.feed(bytes("settck:" + le32(100)), out), SessionStatus::Open);
    EXPECT_EQ(out, le32(100));
    out.clear();
    EXPECT_EQ(session.feed(bytes(xvc_read_idcode()), out), SessionStatus::Open);
    // The 41 shifted bits come back as ceil(41/8) = 6 TDO bytes.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(idcode_from_xvc_answer(out), 0x025040DDu);
}

TEST(Xvc, CommandsSplitAnywhereGiveTheSameAnswers) {
    auto chain = Chain::from_spec("EP2AGX45CU17");
    const std::string input = "getinfo:" + xvc_read_idcode() + "settck:" + le32(7) + xvc_read_idcode();
    XvcSession whole_session(*chain);
    std::string whole;
    ASSERT_EQ(whole_session.feed(bytes(input), whole), SessionStatus::Open);
    // Piece sizes 1, 3 and 5 cut the input inside command names, length fields and vectors.
    for (size_t piece : {size_t{1}, size_t{3}, size_t{5}}) {
        XvcSession session(*chain);
        std::string out;
        for (size_t at = 0; at < input.size(); at += piece)
            ASSERT_EQ(session.feed(bytes(input.substr(at, piece)), out), SessionStatus::Open);
        EXPECT_EQ(out, whole) << piece;
    }
    // The getinfo answer is 20 characters long, so the first shift answer starts at offset 20.
    EXPECT_EQ(idcode_from_xvc_answer(whole.substr(20)), 0x025120DDu);
}

TEST(Xvc, ViolationsAreMalformed) {
    auto chain = Chain::from_spec("EP2AGX45CU17");
    // The cases are an unknown command, a wrong separator, 16385 bits (one more than 2048 bytes
    // hold), the largest count, and a complete settck followed by a byte that starts no command.
    const std::string cases[] = {
        "hello:",
        "getinfo;",
        "shift:" + le32(2048 * 8 + 1),
        "shift:" + le32(0xFFFFFFFF),
        "settck:" + le32(1) + "X",
    };
    for (const auto& input : cases) {
        XvcSession session(*chain);
        std::string out;
        EXPECT_EQ(session.feed(bytes(input), out), SessionStatus::Malformed) << input;
        EXPECT_FALSE(session.error().empty());
    }
    // A command still arriving is not a violation.
    XvcSession session(*chain);
    std::string out;
    // A prefix of a known command is held until more bytes arrive.
    EXPECT_EQ(session.feed(bytes("shi"), out), SessionStatus::Open);
    // 8 bits take one byte per vector, so only the TMS byte has arrived and no answer is due yet.
    EXPECT_EQ(session.feed(bytes("ft:" + le32(8) + "\x01"), out), SessionStatus::Open);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(session.feed(bytes("\x00"), out), SessionStatus::Open);
}

} // namespace
} // namespace jtagsim
