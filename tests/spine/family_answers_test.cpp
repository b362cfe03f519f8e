// Answers of this family that need no catalog: capability query, description, flows, files, pictures.
#include "hostkit/gdi.h"
#include "hostkit/host.h"
#include "hostkit/plugin.h"
#include "platform/bitmap.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace com;
namespace fs = std::filesystem;

namespace {

// The plug-in is loaded once, on first use, and shared by every test in the process. Drivers taken
// at the same index in different tests are still separate objects.
hostkit::Plugin& ThePlugin() {
    static hostkit::Plugin plugin(TARSEN_PLUGIN_PATH);
    return plugin;
}

// 0x7AFD1 takes one text. "FPGA" matches without case; CPLD, PROM and gproc do not. A text naming
// an action is answered by the action table: ResetDevice yes, PauseProcessor and VerifyProgram no.
// A non-blank ToolchainName refuses, while a blank or empty one does not. Unrecognised text, a
// target alone and "" all answer true.
TEST(FamilyAnswers, SupportsFollowsTheCapabilityAndActionTables) {
    DispatchPtr driver = ThePlugin().driver(0);
    struct Case {
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        {"FPGA", true},
        {"fpga", true},
        {"CPLD", false},
        {"PROM", false},
        {"gproc", false},
        {"Target=HardDevice|Action=ResetDevice|Index=", true},
        {"ResetDevice", true},
        {"resetdevice", true},
        {"Action=PauseProcessor", false},
        {"PauseProcessor", false},
        {"VerifyProgram", false},
        {"ToolchainName=Quartus|Action=ResetDevice", false},
        {"ToolchainName= |Action=ResetDevice", true},
        {"Action=ShowViewer|ToolchainName=", true},
        {"SomethingElse", true},
        {"Target=HardDevice", true},
        {"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call<bool>(driver.get(), 0x7AFD1, std::string(c.name)), c.expected) << c.name;
}

// 0x7AE55 joins the vendor text, the family text and the answer of 0x7AE54 with single spaces.
// 0x7AFF0 answers ".VHD".
TEST(FamilyAnswers, DescriptionJoinsVendorFamilyAndName) {
    DispatchPtr driver = ThePlugin().driver(0);
    const std::string name = Call<std::string>(driver.get(), 0x7AE54);
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7AE55), "Altera Arria2GX " + name);
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7AE6F), "Altera");
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7AFF0), ".VHD");
}

// 0x7AFEE creates its flow on the first call and returns that same object afterwards. The flow's
// 0x7AF99 answers "Build" and its 0x7AFB4 answers 5. 0x7AFEF keeps its object in the same way.
TEST(FamilyAnswers, BuildFlowIsCreatedOnceAndKept) {
    DispatchPtr driver = ThePlugin().driver(1);
    const DispatchPtr first = Call<DispatchPtr>(driver.get(), 0x7AFEE);
    ASSERT_TRUE(first);
    EXPECT_EQ(Call<std::string>(first.get(), 0x7AF99), "Build"); // the Altera build flow
    EXPECT_EQ(Call<int32_t>(first.get(), 0x7AFB4), 5);           // with its five stages
    EXPECT_EQ(Call<DispatchPtr>(driver.get(), 0x7AFEE), first);
    // Another driver has a flow of its own.
    EXPECT_NE(Call<DispatchPtr>(ThePlugin().driver(2).get(), 0x7AFEE), first);

    const DispatchPtr download = Call<DispatchPtr>(driver.get(), 0x7AFEF);
    ASSERT_TRUE(download);
    EXPECT_EQ(Call<DispatchPtr>(driver.get(), 0x7AFEF), download);
}

// The folder is the canonical directory of the plug-in file plus "/Library/". The trailing slash
// lets callers append names directly, as the picture test does with "DeviceImages/".
TEST(FamilyAnswers, LibraryFolderIsThePluginFolderWithLibrary) {
    DispatchPtr driver = ThePlugin().driver(0);
    const std::string folder = Call<std::string>(driver.get(), 0x7C580);
    EXPECT_EQ(fs::canonical(fs::path(TARSEN_PLUGIN_PATH).parent_path()).string() + "/Library/", folder);
}

// Each test gets a temporary root named after the process id and the test, with System and client
// folders registered in the host. TearDown resets the host and deletes the root, so no folder,
// registry entry or handle carries over to the next test.
class WithHostFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vexlo-host-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "System");
        hostkit::Host::instance().set_application_folder(root.string());
        hostkit::Host::instance().set_client_folder((root / "client").string());
        fs::create_directories(root / "client");
    }
    void TearDown() override {
        hostkit::Host::instance().reset();
        fs::remove_all(root);
    }
    fs::path root;
};

// 0x7AFCC answers 0 while System holds no base picture. Once the picture exists, the first call
// builds a non-zero handle and later calls return that same value.
TEST_F(WithHostFolder, BitmapHandleIsZeroUntilTheBasePictureExists) {
    DispatchPtr driver = ThePlugin().driver(2);
    EXPECT_EQ(Call<uint32_t>(driver.get(), 0x7AFCC), 0u);
    platform::Bitmap base(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            base.SetPixel(x, y, 0x112233);
    base.SaveToFile((root / "System" / "generic_hard_device.BMP").string()); // found without regard to case
    const uint32_t handle = Call<uint32_t>(driver.get(), 0x7AFCC);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(Call<uint32_t>(driver.get(), 0x7AFCC), handle); // built once, kept
}

// The base picture is 101×61 in one colour. The family picture is loaded from
// Library/DeviceImages/ under the name 0x7AE56 answers, and it must be smaller than the base for
// the centring checked below.
TEST_F(WithHostFolder, PictureBehindTheHandleIsTheBaseWithTheFamilyPictureCentredButItsCorners) {
    constexpr uint32_t kBase = 0x112233;
    platform::Bitmap base(101, 61);
    for (int y = 0; y < base.Height(); ++y)
        for (int x = 0; x < base.Width(); ++x)
            base.SetPixel(x, y, kBase);
    base.SaveToFile((root / "System" / "Generic_Hard_Device.bmp").string());
    DispatchPtr driver = ThePlugin().driver(3);
    const platform::Bitmap family =
        platform::Bitmap::LoadFromFile(Call<std::string>(driver.get(), 0x7C580) + "DeviceImages/" +
                                       Call<std::string>(driver.get(), 0x7AE56) + ".bmp");
    ASSERT_LT(family.Width(), base.Width());
    ASSERT_LT(family.Height(), base.Height());

    const auto picture = hostkit::find_bitmap(Call<uint32_t>(driver.get(), 0x7AFCC));
    ASSERT_TRUE(picture); // the host resolves the handle the plug-in handed over
    ASSERT_EQ(picture->width, base.Width());
    ASSERT_EQ(picture->height, base.Height());
    // Integer division rounds down: a family picture 41 wide would give dx = (101 - 41) / 2 = 30.
    const int dx = (base.Width() - family.Width()) / 2, dy = (base.Height() - family.Height()) / 2;
    int fromFamily = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            // The host's picture stores three bytes per pixel, row after row, and the test packs
            // them into 0xRRGGBB, with the first byte highest, to compare with Bitmap::Pixel.
            const uint8_t* p = &picture->rgb[(size_t(y) * picture->width + x) * 3];
            const uint32_t seen = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            const int fx = x - dx, fy = y - dy;
            const bool inside = fx >= 0 && fy >= 0 && fx < family.Width() && fy < family.Height();
            // The four corner pixels of the family picture keep the base colour, so exactly width
            // × height − 4 pixels come from it.
            const bool corner =
                (fx == 0 || fx == family.Width() - 1) && (fy == 0 || fy == family.Height() - 1);
            const uint32_t expected = inside && !corner ? family.Pixel(fx, fy) : kBase;
            ASSERT_EQ(seen, expected) << "at " << x << ", " << y;
            fromFamily += inside && !corner;
        }
    EXPECT_EQ(fromFamily, family.Width() * family.Height() - 4);
}

// With no file the answer is "". Client/<family>.Constraint is found next, and a file named after
// the device wins over it even though its extension differs in case. A custom path set through
// 0x7B00E wins while its file exists. A custom path whose file is missing leaves the device file
// as the answer.
TEST_F(WithHostFolder, ConstraintFileIsFoundInTheClientFolderByDeviceThenBaseThenFamily) {
    DispatchPtr driver = ThePlugin().driver(0);
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7B00D), "");
    platform::WriteFileText((root / "client" / "Arria2GX.Constraint").string(), "family");
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7B00D), (root / "client" / "Arria2GX.Constraint").string());
    const std::string name = Call<std::string>(driver.get(), 0x7AE54);
    platform::WriteFileText((root / "client" / (name + ".constraint")).string(), "device");
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7B00D), (root / "client" / (name + ".constraint")).string());
    // A custom file that exists wins; one that does not is ignored.
    platform::WriteFileText((root / "custom.Constraint").string(), "custom");
    Call(driver.get(), 0x7B00E, (root / "custom.Constraint").string());
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7B00D), (root / "custom.Constraint").string());
    Call(driver.get(), 0x7B00E, std::string("missing.Constraint"));
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7B00D), (root / "client" / (name + ".constraint")).string());
}

// The first registry entry names a folder that does not exist and carries the flag true, and the
// answer stays "". Only after the tools folder, which holds ToolchainManager.dll and
// Library/Embedded/<family>.Constraint, is registered with false is the embedded file returned.
TEST_F(WithHostFolder, ConstraintFileFallsBackToTheEmbeddedToolsFolder) {
    DispatchPtr driver = ThePlugin().driver(0);
    fs::create_directories(root / "tools" / "Library" / "Embedded");
    platform::WriteFileText((root / "tools" / "ToolchainManager.dll").string(), "");
    platform::WriteFileText((root / "tools" / "Library" / "Embedded" / "Arria2GX.Constraint").string(), "x");
    hostkit::Host::instance().plugin_registry().push_back({(root / "excluded").string(), true});
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7B00D), "");
    hostkit::Host::instance().plugin_registry().push_back({(root / "tools").string(), false});
    EXPECT_EQ(Call<std::string>(driver.get(), 0x7B00D),
              (root / "tools" / "Library" / "Embedded" / "Arria2GX.Constraint").string());
}

// A new bitmap reads as black, which the 0x000000 checks rely on. (6, 5) is the far corner of the
// family picture, 2 + 5 − 1 and 2 + 4 − 1. (1, 3) and (7, 3) lie just outside its left and right
// edges.
TEST(Bitmap, FamilyPictureIsDrawnCentredWithoutItsCorners) {
    platform::Bitmap base(10, 8);
    platform::Bitmap family(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            family.SetPixel(x, y, 0xFF0000);
    base.DrawCentredWithoutCorners(family);
    // Offsets (10-5)/2 = 2 and (8-4)/2 = 2.
    EXPECT_EQ(base.Pixel(2, 2), 0x000000u); // a corner of the family picture is not copied
    EXPECT_EQ(base.Pixel(6, 5), 0x000000u);
    EXPECT_EQ(base.Pixel(3, 2), 0xFF0000u);
    EXPECT_EQ(base.Pixel(2, 3), 0xFF0000u);
    EXPECT_EQ(base.Pixel(1, 3), 0x000000u);
    EXPECT_EQ(base.Pixel(7, 3), 0x000000u);
}

// The colours x × 0x102030 + y × 0x050505, masked to 24 bits, give each pixel a different value.
// After the file is removed, loading it throws std::runtime_error.
TEST(Bitmap, SavedPictureLoadsBackPixelForPixel) {
    platform::Bitmap picture(7, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            picture.SetPixel(x, y, uint32_t(x * 0x102030 + y * 0x050505) & 0xFFFFFF);
    const std::string path = (fs::temp_directory_path() / "vexlo-bitmap-roundtrip.bmp").string();
    picture.SaveToFile(path);
    platform::Bitmap back = platform::Bitmap::LoadFromFile(path);
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(back.Pixel(x, y), picture.Pixel(x, y));
    fs::remove(path);
    EXPECT_THROW(platform::Bitmap::LoadFromFile(path), std::runtime_error);
}

} // namespace
