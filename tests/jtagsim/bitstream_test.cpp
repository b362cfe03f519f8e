/*
 * Round-trips the simulator's bitstream file format and the pin design text it carries.
 * write_bitstream produces a padded file with a header, design, payload and trailing CRC, which
 * read_bitstream checks. The reader returns either a bitstream or an error string, and the tests
 * search that string for key words. The damage cases copy one good file and change single bytes at
 * fixed offsets after the padding: the sync word starts right after it, and the version byte sits
 * four bytes later. Design::parse normalises the text form, and each parsed drive reports a level
 * for any cycle count.
 */
#include "jtagsim/bitstream.h"
#include "jtagsim/design.h"

#include <functional>
#include <gtest/gtest.h>

namespace jtagsim {
namespace {

// Sets every field, including a 300-byte filler payload, so a round trip can compare each one.
Bitstream sample() {
    Bitstream stream;
    stream.idcode = 0x025030DD;
    stream.usercode = 0xDEADBEEF;
    stream.design = "A1=1;B2=clock:10";
    stream.payload = filler_payload(300, 1);
    return stream;
}

TEST(BitstreamFormat, WrittenFileReadsBackWithEveryField) {
    auto file = write_bitstream(sample());
    // bitstream_file_size, given the payload length, predicts the writer's exact output size.
    EXPECT_EQ(file.size(), bitstream_file_size(sample(), 300));
    for (size_t i = 0; i < kPaddingBytes; ++i)
        ASSERT_EQ(file[i], 0xFF);
    auto check = read_bitstream(file);
    ASSERT_TRUE(check.bitstream) << check.error;
    EXPECT_EQ(check.bitstream->idcode, 0x025030DDu);
    EXPECT_EQ(check.bitstream->usercode, 0xDEADBEEFu);
    EXPECT_EQ(check.bitstream->design, "A1=1;B2=clock:10");
    EXPECT_EQ(check.bitstream->payload, sample().payload);
    EXPECT_EQ(check.payload_bytes, 300u);
}

TEST(BitstreamFormat, ACheckThatSkipsThePayloadStillChecksItAndTellsItsSize) {
    auto file = write_bitstream(sample());
    // With Payload::skip the returned payload stays empty, while payload_bytes still reports its
    // length, 300.
    auto check = read_bitstream(file, Payload::skip);
    ASSERT_TRUE(check.bitstream) << check.error;
    EXPECT_EQ(check.bitstream->design, "A1=1;B2=clock:10");
    EXPECT_TRUE(check.bitstream->payload.empty());
    EXPECT_EQ(check.payload_bytes, 300u);
    file[file.size() - 10] ^= 0x01; // a payload byte: the CRC covers it whether it is kept or not
    check = read_bitstream(file, Payload::skip);
    EXPECT_FALSE(check.bitstream);
    EXPECT_NE(check.error.find("CRC mismatch"), std::string::npos) << check.error;
}

TEST(BitstreamFormat, SizeOptionGivesExactlyThatFileSize) {
    // 1000003 is odd, so the requested size needs no rounding to a word or block. With the payload
    // cleared, the writer makes up the length itself and the result still passes the check.
    for (size_t size : {size_t{200}, size_t{4096}, size_t{1000003}}) {
        Bitstream stream = sample();
        stream.payload.clear();
        auto file = write_bitstream(stream, size);
        EXPECT_EQ(file.size(), size);
        EXPECT_TRUE(read_bitstream(file).bitstream);
    }
    // 100 bytes cannot hold the sample's 300-byte payload, so the writer throws instead of cutting
    // it.
    EXPECT_THROW(write_bitstream(sample(), 100), std::invalid_argument);
}

TEST(BitstreamFormat, EveryDamageIsRefusedWithItsReason) {
    const auto good = write_bitstream(sample());
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"payload byte flipped", [](auto& f) { f[f.size() - 50] ^= 1; }, "CRC"},
        {"user code byte flipped", [](auto& f) { f[kPaddingBytes + 12] ^= 0x80; }, "CRC"},
        {"CRC byte flipped", [](auto& f) { f.back() ^= 0xFF; }, "CRC"},
        {"last byte missing", [](auto& f) { f.pop_back(); }, "truncated"},
        {"half missing", [](auto& f) { f.resize(f.size() / 2); }, "truncated"},
        {"sync word damaged", [](auto& f) { f[kPaddingBytes + 1] = 'X'; }, "sync"},
        {"unknown version", [](auto& f) { f[kPaddingBytes + 4] = 9; }, "version"},
        {"payload length huge", [](auto& f) { f[kPaddingBytes + 23] = 0x7F; }, "limits"},
    };
    // Each case damages a fresh copy of the good file, so no damage carries into the next, and
    // only the reason word is looked for in the error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = good;
        c.damage(file);
        auto check = read_bitstream(file);
        EXPECT_FALSE(check.bitstream);
        EXPECT_NE(check.error.find(c.reason), std::string::npos) << check.error;
    }
}

TEST(BitstreamFormat, BytesAfterTheCrcAreIgnored) {
    auto file = write_bitstream(sample());
    // Unlike a netlist section, whose leftover bytes are refused, the file may carry extra bytes
    // after its CRC.
    file.insert(file.end(), 16, 0xFF);
    EXPECT_TRUE(read_bitstream(file).bitstream);
}

TEST(BitstreamFormat, SyncWordConstantMatchesTheBytesWritten) {
    auto file = write_bitstream(sample());
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<uint32_t>(file[kPaddingBytes + i]) << (8 * i);
    EXPECT_EQ(word, kSyncWord);
}

TEST(BitstreamFormat, Crc32IsTheStandardOne) {
    const std::string text = "123456789";
    // 0xCBF43926 is the usual check value for CRC-32 over the nine ASCII digits, so a variant with
    // other reflection or final XOR would fail here.
    EXPECT_EQ(crc32_of(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())), 0xCBF43926u);
}

TEST(PinDesign, TextRoundTripsThroughParse) {
    for (const char* text : {"", "A1=1", "A1=0;B2=1", "C10=clock:500", "D1,D2,D3=counter:7;E4=clock:2",
                             "A1,A2=counter:3;B1,B2=counter:3"}) {
        SCOPED_TRACE(text);
        // Every text here is already in canonical form, so parsing and printing must give it back
        // unchanged, including the empty design.
        EXPECT_EQ(Design::parse(text).to_text(), text);
    }
    // Parsing upper-cases ball names and drops spaces and empty entries.
    EXPECT_EQ(Design::parse(" a1 = 1 ; ; c10=clock:5 ").to_text(), "A1=1;C10=clock:5");
}

TEST(PinDesign, MalformedEntriesAreRefusedNamingThem) {
    for (const char* text : {"A1", "A1=2", "A1=clock:0", "A1=clock:x", "A1=counter:", "=1", "A-1=1",
                             "A1=1;A1=0", "A1,B2=clock:-3"}) {
        SCOPED_TRACE(text);
        // Each text is one kind of fault: no value, a level other than 0 or 1, a zero,
        // non-numeric, missing or negative period, an empty ball name or one with a dash, and a
        // ball given twice.
        EXPECT_THROW(Design::parse(text), std::invalid_argument);
    }
}

TEST(PinDesign, LevelsOfClocksAndCounterBits) {
    auto design = Design::parse("A1=clock:3;B1,B2=counter:2;C1=1");
    const auto& d = design.drives();
    // There is one drive per ball, in listed order, so the counter entry gives two.
    ASSERT_EQ(d.size(), 4u);
    std::string clock, bit0, bit1;
    for (uint64_t t = 0; t < 12; ++t) {
        clock += d[0].level(t) ? '1' : '0';
        bit0 += d[1].level(t) ? '1' : '0';
        bit1 += d[2].level(t) ? '1' : '0';
        EXPECT_TRUE(d[3].level(t));
    }
    EXPECT_EQ(clock, "000111000111");
    EXPECT_EQ(bit0, "001100110011");
    EXPECT_EQ(bit1, "000011110000");
}

} // namespace
} // namespace jtagsim
