/*
 * Drives simulated Arria II GX devices on a JTAG chain through a pin-level master and checks what
 * a host would see. The tests cover the package catalog and its boundary-scan cells, the length of
 * the register each instruction selects, BYPASS and IDCODE behaviour, and configuration. The
 * helpers build bitstream files with `write_bitstream` and read the result back the way a host
 * would: USERCODE over the data register, and CHECK_STATUS as one cell of the boundary register.
 * Each test builds its own chain from a spec string and resets the TAP before scanning, so no
 * device state carries over between tests.
 */
#include "jtagsim/arria_device.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/chain.h"
#include "jtagsim/pin_master.h"

#include <gtest/gtest.h>

namespace jtagsim {
namespace {

// Builds a complete bitstream file for the given ID code and user code, with a deterministic
// filler payload of `payload` bytes (2000 by default) so that every call with the same arguments
// yields the same bytes.
std::vector<uint8_t> bitstream_for(uint32_t idcode, uint32_t usercode, const std::string& design = "",
                                   size_t payload = 2000) {
    Bitstream stream;
    stream.idcode = idcode;
    stream.usercode = usercode;
    stream.design = design;
    stream.payload = filler_payload(payload, 7);
    return write_bitstream(stream);
}

// The cast throws `std::bad_cast` if the device at `index` is not an Arria, so a spec that puts
// another part there fails loudly.
ArriaDevice& arria(Chain& chain, size_t index) {
    return dynamic_cast<ArriaDevice&>(chain.device(index));
}

// Loads USERCODE into one device, shifts 32 zero bits through its data register and returns the
// captured value; the other devices are left to the master.
uint32_t read_usercode(PinMaster& jtag, size_t index) {
    jtag.load_instruction(index, arria::kUsercode);
    return static_cast<uint32_t>(PinMaster::value(jtag.scan_device_dr(index, std::vector<bool>(32, false))));
}

// CHECK_STATUS selects a register as long as the boundary scan, so the whole length is shifted and
// only the package's status cell is read; for EP2AGX45CU17 that is 1227 bits and cell 1173.
bool status_bit(PinMaster& jtag, Chain& chain, size_t index) {
    const ArriaPackage& package = arria(chain, index).package();
    jtag.load_instruction(index, arria::kCheckStatus);
    auto capture =
        jtag.scan_device_dr(index, std::vector<bool>(static_cast<size_t>(package.boundary_length), false));
    return capture[static_cast<size_t>(package.status_cell)];
}

TEST(ArriaPackages, EachPackageHasTheCatalogIdCodeAndItsDieRegisters) {
    struct Row {
        const char* name;
        uint32_t idcode;
        int boundary;
        int status;
        int iocsr;
    };
    const Row rows[] = {
        {"EP2AGX45CU17", 0x025120DD, 1227, 1173, 63206},   {"EP2AGX65DF29", 0x025020DD, 1227, 1173, 63206},
        {"EP2AGX95EF35", 0x025130DD, 1467, 1389, 80065},   {"EP2AGX125DF25", 0x025030DD, 1467, 1389, 80065},
        {"EP2AGX190EF29", 0x025140DD, 1971, 1869, 105523}, {"EP2AGX260FF35", 0x025040DD, 1971, 1869, 105523},
    };
    // The catalog has 16 names while the table checks six of them, one per die and package pair
    // whose registers differ.
    ASSERT_EQ(arria_package_names().size(), 16u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ArriaPackage* package = find_arria_package(row.name);
        ASSERT_NE(package, nullptr);
        EXPECT_EQ(package->idcode, row.idcode);
        EXPECT_EQ(package->boundary_length, row.boundary);
        EXPECT_EQ(package->status_cell, row.status);
        EXPECT_EQ(package->iocsr_length, row.iocsr);
    }
    // A lowercase name with a speed-grade suffix resolves to the same entry, but an unknown suffix
    // such as X9 finds nothing.
    EXPECT_EQ(find_arria_package("ep2agx45cu17c4n"), find_arria_package("EP2AGX45CU17"));
    EXPECT_EQ(find_arria_package("EP2AGX45CU17X9"), nullptr);
}

// The balls and cells come from the package's boundary-scan table, so a host's entity and the model
// agree cell for cell.
TEST(ArriaPackages, BoundaryCellsServeTheBallsTheTableNames) {
    const ArriaPackage* package = find_arria_package("EP2AGX45CU17");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->balls.size(), 358u);
    // One cell per boundary-register bit, so this count equals the 1227 `boundary_length` checked
    // above.
    ASSERT_EQ(package->cells.size(), 1227u);
    const int e18 = package->ball_index("E18");
    const int a17 = package->ball_index("A17");
    ASSERT_GE(e18, 0);
    ASSERT_GE(a17, 0);
    // Checks one cell's role, ball, governing control cell and the control value that disables its
    // driver, printing every field on a mismatch.
    auto is = [&](int cell, CellRole role, int ball, int control, bool disable) {
        const BoundaryCellInfo& c = package->cells[static_cast<size_t>(cell)];
        EXPECT_TRUE(c.role == role && c.ball == ball && c.control == control && c.disable_value == disable)
            << "cell " << cell << ": role " << static_cast<int>(c.role) << ", ball " << c.ball << ", control "
            << c.control << ", disable " << c.disable_value;
    };
    is(0, CellRole::Internal, -1, -1, false);
    is(7, CellRole::Control, e18, -1, true); // nCSO's output enable
    // An output cell names the control cell that enables it, here cell 7 on the same ball.
    is(8, CellRole::Output, e18, 7, false);
    is(12, CellRole::Input, a17, -1, false);
    is(13, CellRole::Control, a17, -1, true);
    is(14, CellRole::Output, a17, 13, false);
    is(package->status_cell, CellRole::Internal, -1, -1, false);
    EXPECT_EQ(find_arria_package("EP2AGX260FF35")->balls.size(), 1152u);
}

TEST(ArriaRegisters, EachInstructionSelectsARegisterOfItsLength) {
    auto chain = Chain::from_spec("EP2AGX95EF29");
    PinMaster jtag(*chain);
    jtag.reset();
    struct Row {
        uint32_t instruction;
        size_t length;
    };
    const Row rows[] = {
        {arria::kBypass, 1},
        {arria::kIdcode, 32},
        {arria::kUsercode, 32},
        {arria::kSamplePreload, 1467},
        {arria::kExtest, 1467},
        {arria::kCheckStatus, 1467},
        {arria::kConfigIo, 80065},
        {arria::kClamp, 1},
        {arria::kHighz, 1},
        {arria::kProgram, 1},
        {arria::kStartup, 1},
        {arria::kActiveDisengage, 1},
        {0x155, 1}, // a code the device does not know acts as BYPASS
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.instruction);
        jtag.load_instruction(0, row.instruction);
        EXPECT_EQ(chain->device(0).instruction(), row.instruction);
        EXPECT_EQ(chain->device(0).selected_dr_length(), row.length);
    }
}

TEST(ArriaRegisters, BypassDelaysByOneBitAndIdcodeComesBackAfterReset) {
    auto chain = Chain::from_spec("EP2AGX45CU17");
    PinMaster jtag(*chain);
    jtag.reset();
    jtag.load_instruction(0, arria::kBypass);
    // Five bits of 0b1011 pass through a one-bit register, so the value read back is the input
    // shifted up by one: 0b10110.
    auto out = jtag.scan_dr(PinMaster::bits(0b1011, 5));
    EXPECT_EQ(PinMaster::value(out, 0, 5), 0b10110u); // captured 0, then the input one bit late
    // A TAP reset selects IDCODE again without a new instruction, so a plain 32-bit scan returns
    // the catalog code for EP2AGX45CU17.
    jtag.reset();
    EXPECT_EQ(PinMaster::value(jtag.scan_dr(std::vector<bool>(32, false))), 0x025120DDu);
}

TEST(ArriaConfiguration, AcceptedBitstreamRunsTheDesignWithItsUserCode) {
    auto chain = Chain::from_spec("EP2AGX45CU17C4");
    PinMaster jtag(*chain);
    jtag.reset();
    // Before any download the status cell is clear and USERCODE reads the device's unconfigured
    // value.
    EXPECT_FALSE(status_bit(jtag, *chain, 0));
    EXPECT_EQ(read_usercode(jtag, 0), arria::kUnconfiguredUsercode);

    jtag.program(0, bitstream_for(0x025120DD, 0xCAFE0042));
    EXPECT_TRUE(arria(*chain, 0).configured()) << arria(*chain, 0).last_configuration_error();
    EXPECT_EQ(read_usercode(jtag, 0), 0xCAFE0042u);
    EXPECT_TRUE(status_bit(jtag, *chain, 0));

    // PROGRAM alone drops the configuration.
    jtag.load_instruction(0, arria::kProgram);
    EXPECT_FALSE(arria(*chain, 0).configured());
    EXPECT_FALSE(status_bit(jtag, *chain, 0));
    EXPECT_EQ(read_usercode(jtag, 0), arria::kUnconfiguredUsercode);
}

TEST(ArriaConfiguration, RefusedBitstreamsLeaveTheDeviceUnconfigured) {
    // Each damaged copy starts from one valid file, so only the named damage differs;
    // `header_only` keeps the padding plus 20 bytes, which ends inside the header.
    const auto good = bitstream_for(0x025130DD, 0x12345678);
    auto corrupted = good;
    corrupted[good.size() / 2] ^= 0x10;
    auto truncated = good;
    truncated.resize(good.size() - 100);
    auto header_only = good;
    header_only.resize(kPaddingBytes + 20);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* reason; // part of the device's explanation
    };
    const Case cases[] = {
        {"made for another device", bitstream_for(0x025120DD, 0x12345678), "ID code 025120DD"},
        {"one byte corrupted", corrupted, "CRC"},
        {"truncated", truncated, "truncated"},
        {"cut inside the header", header_only, "header"},
        {"empty file", {}, "no bitstream"},
        {"padding only", std::vector<uint8_t>(500, 0xFF), "no bitstream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh chain per case, so one refused file cannot leave state that affects the next
        // case.
        auto chain = Chain::from_spec("EP2AGX95EF35");
        PinMaster jtag(*chain);
        jtag.reset();
        jtag.program(0, c.file);
        EXPECT_FALSE(arria(*chain, 0).configured());
        EXPECT_NE(arria(*chain, 0).last_configuration_error().find(c.reason), std::string::npos)
            << arria(*chain, 0).last_configuration_error();
        EXPECT_EQ(read_usercode(jtag, 0), arria::kUnconfiguredUsercode);
        EXPECT_FALSE(status_bit(jtag, *chain, 0));
    }
}

TEST(ArriaConfiguration, ConfiguresAtEveryChainPositionThroughOtherDevicesInBypass) {
    for (size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        // The Arria takes each of the three positions in turn, and the other two parts stay in
        // BYPASS while it is programmed and read.
        std::vector<std::string> names = {"XC6SLX9", "NOID_IR8", "ARM_DAP"};
        names[index] = "EP2AGX190FF35";
        auto chain = Chain::from_spec(names[0] + "," + names[1] + "," + names[2]);
        PinMaster jtag(*chain);
        jtag.reset();
        jtag.program(index, bitstream_for(0x025140DD, 0x00C0FFEE));
        EXPECT_TRUE(arria(*chain, index).configured()) << arria(*chain, index).last_configuration_error();
        EXPECT_EQ(read_usercode(jtag, index), 0x00C0FFEEu);
        EXPECT_TRUE(status_bit(jtag, *chain, index));
    }
}

TEST(ArriaConfiguration, TwoArriasOnOneChainAreProgrammedIndependently) {
    auto chain = Chain::from_spec("EP2AGX45CU17,EP2AGX260EF29");
    PinMaster jtag(*chain);
    jtag.reset();
    jtag.program(1, bitstream_for(0x025040DD, 0x260));
    // Device 0 is given device 1's ID code, so it refuses the file while device 1 keeps its
    // configuration.
    jtag.program(0, bitstream_for(0x025040DD, 0x45)); // wrong die for device 0
    EXPECT_FALSE(arria(*chain, 0).configured());
    EXPECT_TRUE(arria(*chain, 1).configured());
    EXPECT_EQ(read_usercode(jtag, 1), 0x260u);
}

TEST(ArriaConfiguration, StartupNeedsItsClocksAndKeepsARunningDesignWithoutProgram) {
    auto chain = Chain::from_spec("EP2AGX65CU17");
    PinMaster jtag(*chain);
    jtag.reset();
    jtag.program(0, bitstream_for(0x025020DD, 0x65));
    ASSERT_TRUE(arria(*chain, 0).configured());
    // STARTUP again without PROGRAM: nothing changes.
    jtag.load_instruction(0, arria::kStartup);
    // Four hundred clocks under STARTUP without a preceding PROGRAM leave the running design and
    // its user code as they were.
    for (int i = 0; i < 400; ++i)
        jtag.clock(false);
    EXPECT_TRUE(arria(*chain, 0).configured());
    EXPECT_EQ(read_usercode(jtag, 0), 0x65u);

    // A whole bitstream with too few start-up clocks does not start.
    auto file = bitstream_for(0x025020DD, 0x66);
    // The download is driven by hand here so that the number of start-up clocks can be chosen: TMS
    // 1, 0, 0 moves the TAP into the data shift, and 200 leading ones are sent as TDI.
    jtag.load_instruction(0, arria::kProgram);
    jtag.clock(true);
    jtag.clock(false);
    jtag.clock(false);
    for (int i = 0; i < 200; ++i)
        jtag.clock(false, true);
    // Each byte goes out least significant bit first with TMS low, so the device receives the
    // whole file.
    for (uint8_t byte : file)
        for (int b = 0; b < 8; ++b)
            jtag.clock(false, (byte >> b) & 1);
    // TMS 1, 1, 0 leaves the data shift before STARTUP is loaded.
    jtag.clock(true);
    jtag.clock(true);
    jtag.clock(false);
    jtag.load_instruction(0, arria::kStartup);
    // Two clocks short of `kStartupClocks` the device is still unconfigured, and it becomes
    // configured only after the last two, which fixes the needed count at exactly
    // `kStartupClocks`.
    for (int i = 0; i < arria::kStartupClocks - 2; ++i)
        jtag.clock(false);
    EXPECT_FALSE(arria(*chain, 0).configured());
    jtag.clock(false);
    jtag.clock(false);
    EXPECT_TRUE(arria(*chain, 0).configured());
}

TEST(ArriaConfiguration, ConfigureFromFileChecksLikeStartup) {
    auto chain = Chain::from_spec("EP2AGX45DF25");
    // Calling `configure` directly applies the same ID-code check: the EP2AGX65 code is refused on
    // this 45 die, while its own code is accepted and sets the user code to 2.
    EXPECT_FALSE(arria(*chain, 0).configure(bitstream_for(0x025020DD, 1)));
    EXPECT_TRUE(arria(*chain, 0).configure(bitstream_for(0x025120DD, 2)));
    EXPECT_EQ(arria(*chain, 0).usercode(), 2u);
}

} // namespace
} // namespace jtagsim
