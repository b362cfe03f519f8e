// What a person sees of the plug-in through `vexlo`: the overview, the variant list, member calls with
// their status, help, another plug-in file and the device picture.
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using vexlo_test::CommandRun;
using vexlo_test::Count;
using vexlo_test::Vexlo;

// True when the run's combined standard output and error contain `text` anywhere. Fragments carry
// their own newlines and spaces where the place in a line matters.
bool Has(const CommandRun& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

// With no arguments vexlo prints a summary and exits 0. A fragment that opens with a newline
// requires its text at the start of a line, so a command name buried inside another line does not
// count.
TEST(VexloSpine, AloneShowsWhatThePluginOffersAndWhatToTryNext) {
    const CommandRun run = Vexlo("");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"Arria II GX FPGA (Altera), 156 device variants, 47 I/O standards",
          "U17 UBGA358    358 pins, 16 variants", "F25 FBGA572    572 pins, 40 variants",
          "F29 FBGA780    780 pins, 60 variants", "F35 FBGA1152  1152 pins, 40 variants",
          "\nDevice data\n  vexlo devices   ", "\n  vexlo pins DEVICE   ", "\nJTAG chain and device\n",
          "\n  vexlo program FILE   ", "\n  vexlo options lines|show|set|edit  FPGA option sets",
          "\n  vexlo help [COMMAND...]   ", "\nTry\n  vexlo pins EP2AGX45CU17C4 --kind clock\n"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.output;

    // Every command CLI11 lists in the help is in the overview, whoever added it.
    const CommandRun help = Vexlo("--help");
    // The command list in --help begins at the "Device data:" heading; the usage and option lines
    // before it are skipped.
    const size_t listed = help.output.find("Device data:\n");
    ASSERT_NE(listed, std::string::npos) << help.output;
    std::istringstream lines(help.output.substr(listed));
    size_t commands = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  ", 0) != 0) continue; // a heading or a blank line
        // The name runs from column 2 to the next blank. With no blank, find gives npos and substr
        // takes the rest of the line.
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        ++commands;
        EXPECT_TRUE(Has(run, "\n  vexlo " + name + " ")) << name << "\n" << run.output;
    }
    // This is a lower bound rather than an exact count: adding commands keeps it passing, while a
    // listing cut below 24 commands fails.
    EXPECT_GE(commands, 24u) << help.output;

    // With --json and no command, the same summary comes out as JSON. The fragments fix key order
    // and spacing exactly as printed.
    const CommandRun json = Vexlo("--json");
    ASSERT_EQ(json.status, 0) << json.output;
    EXPECT_TRUE(Has(json, "\"devices\": 156, \"family\": \"Arria II GX FPGA\", \"vendor\": \"Altera\""))
        << json.output;
    EXPECT_TRUE(Has(json, "{\"id\": \"F35\", \"name\": \"FBGA1152\", \"pins\": 1152, \"variants\": 40}"));
    EXPECT_TRUE(Has(json,
                    "{\"name\": \"program\", \"usage\": \"vexlo program FILE\", \"heading\": \"JTAG chain "
                    "and device\", \"description\": "))
        << json.output;
}

// The newline count of 1 + 156 + 1 allows one line besides the 156 variant lines (indices 0 to
// 155) and the closing "156 devices" line.
TEST(VexloSpine, DevicesListsEveryVariantWithItsIdCode) {
    const CommandRun run = Vexlo("devices");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Count(run.output, "\n"), 1u + 156u + 1u);
    EXPECT_TRUE(Has(run, "\n    0  EP2AGX45CU17C4        0x025120DD\n"));
    EXPECT_TRUE(Has(run, "\n  155  EP2AGX260FF35I5N      0x025040DD\n"));
    EXPECT_TRUE(Has(run, "156 devices\n"));

    const CommandRun json = Vexlo("--json devices");
    ASSERT_EQ(json.status, 0) << json.output;
    // Each variant object holds one "idcode" key, so counting the key counts the variants.
    EXPECT_EQ(Count(json.output, "\"idcode\""), 156u);
    EXPECT_TRUE(Has(json, "{\"index\": 8, \"name\": \"EP2AGX65CU17C4\", \"idcode\": \"0x025020DD\"}"));
}

TEST(VexloSpine, CallShowsTheTypedResultAndTheStatus) {
    // `arguments` is everything after the plug-in option, `status` is the expected exit code, and
    // every text in `shown` must appear in the output.
    struct Case {
        const char* arguments;
        int status;
        std::vector<const char*> shown;
    };
    // Exit 0 is a successful call. Exit 2 is a call command line lacking or mixing its parts. Exit
    // 1 is a call that failed or could not be made, with the status code and its name printed.
    // Members are given by hexadecimal identifier or by name, and arguments may carry a type
    // prefix such as text:.
    const std::vector<Case> cases = {
        {"call 0 7AE54", 0, {"status  0x00000000 (S_OK)", "result  VT_BSTR \"EP2AGX45CU17C4\""}},
        {"call 155 GetIdCode", 0, {"result  VT_UI4 0x025040DD (38813917)"}},
        {"call 0 Supports text:fpga", 0, {"result  VT_BOOL true"}},
        {"call 0 3FF TarsenDriver", 0, {"result  VT_BOOL true"}},
        {"call 0 7AE73 5", 0, {"result  VT_DISPATCH (object)"}},
        {"call 0 7AFD1", 1, {"0x8002000E (DISP_E_BADPARAMCOUNT)", "Supports takes 1 argument; 0 given"}},
        {"call 0 GetDeviceName 3", 1, {"GetDeviceName takes no arguments; 1 given"}},
        {"call --list", 0, {"member  name ", "\n7AFD1   Supports ", "\n7AE73   GetDevicePin "}},
        {"--json call --list",
         0,
         {"{\"name\": \"GetDevicePin\", \"member\": \"7AE73\", \"arguments\": 1, \"result\": \"object\", "
          "\"group\": \"device information\"}"}},
        {"call 0", 2, {"call: a device and a member are needed (or --list for the members)"}},
        {"call --list 0", 2, {"call --list takes no device or member"}},
        {"call 0 7FFFF", 1, {"0x80004001 (E_NOTIMPL)", "no layer of the driver knows this member"}},
        {"call 0 RunSteps text:many",
         1,
         {"0x80020005 (DISP_E_TYPEMISMATCH)", "argument 1 could not be converted"}},
        // Run control without a host device fails under the guard.
        {"call 0 PauseProcessor", 1, {"0x80020009 (DISP_E_EXCEPTION)", "failed with status 0x8000FFFF"}},
    };
    // Each case starts a new vexlo process, so no state is carried from one case to the next.
    for (const Case& c : cases) {
        const CommandRun run = Vexlo(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        for (const char* text : c.shown)
            EXPECT_TRUE(Has(run, text)) << c.arguments << ": " << text << "\n" << run.output;
    }
    // In JSON a call reports the member's name, the argument count it takes and the count given,
    // both the status and the scode, and the result as its variant type with a plain number.
    const CommandRun json = Vexlo("--json call 0 7AE70");
    EXPECT_TRUE(Has(json, "\"member\": \"7AE70\", \"name\": \"GetInstructionLength\", \"takes\": 0, "
                          "\"given\": 0, \"status\": \"0x00000000\", \"scode\": \"0x00000000\", "
                          "\"type\": \"VT_I4\", \"result\": 10"))
        << json.output;
}

// Each bad command line exits 1. For the unknown member the whole output is compared, so it must
// be exactly one "vexlo: " line.
TEST(VexloSpine, BadCommandLinesAreOneClearLineAndAFailingStatus) {
    const CommandRun member = Vexlo("call 0 zz");
    EXPECT_EQ(member.status, 1);
    EXPECT_EQ(member.output, "vexlo: \"zz\" is no member name or hexadecimal identifier\n");
    const CommandRun argument = Vexlo("call 0 RunSteps int:x");
    EXPECT_EQ(argument.status, 1);
    EXPECT_TRUE(Has(argument, "\"x\" is not an integer")) << argument.output;
    // RunCommand is used directly because Vexlo always passes the built plug-in; here --plugin
    // names a file that does not exist.
    const CommandRun plugin = vexlo_test::RunCommand(std::string(TARSEN_BUILD_DIR) +
                                                     "/vexlo --plugin /nonexistent/Device.TSN devices");
    EXPECT_EQ(plugin.status, 1);
    EXPECT_TRUE(Has(plugin, "vexlo: cannot load plug-in \"/nonexistent/Device.TSN\"")) << plugin.output;
}

// Both the top-level help and each command's own --help are checked. A newline and two spaces
// before a name and a blank after it keep one name from matching inside another.
TEST(VexloSpine, HelpListsTheCommandsAndEachCommandHasItsOwn) {
    const CommandRun run = Vexlo("--help");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* command : {"devices", "describe", "pins", "iostandards", "call", "picture"})
        EXPECT_TRUE(Has(run, std::string("\n  ") + command + " ")) << command;
    for (const char* command : {"devices", "describe", "pins", "iostandards", "call", "picture"}) {
        const CommandRun own = Vexlo(std::string(command) + " --help");
        EXPECT_EQ(own.status, 0) << command;
        EXPECT_TRUE(Has(own, "Usage:")) << command << "\n" << own.output;
    }
}

// The picture format follows the file extension, and each file must start with its format's
// signature: "\x89PNG" for .png, "BM" for .bmp. The folder name carries the process id so that
// concurrent runs do not share it.
TEST(VexloSpine, PictureWritesTheComposedDevicePicture) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("vexlo-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* name : {"device.png", "device.bmp"}) {
        const std::string out = (folder / name).string();
        const CommandRun run = Vexlo("picture EP2AGX45CU17C4 --out '" + out + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Has(run, "EP2AGX45CU17C4: 128 x 128 picture")) << run.output;
        // If the file is missing, the read fails and `head` stays all zero bytes, so the
        // comparison below fails rather than passing.
        std::ifstream file(out, std::ios::binary);
        std::string head(8, '\0');
        file.read(head.data(), 8);
        EXPECT_EQ(head.substr(0, std::string(name).ends_with(".png") ? 4 : 2),
                  std::string(name).ends_with(".png") ? "\x89PNG" : "BM")
            << name;
    }
    // Reached only when every ASSERT passed; a failed ASSERT returns early and leaves the folder
    // in TempDir.
    std::filesystem::remove_all(folder);
}

} // namespace
