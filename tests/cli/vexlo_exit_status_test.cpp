// The exit status tells the truth: 0 when the command did what was asked, 1 when the operation failed
// (or could not be tried), 2 when the command line made no sense and nothing was done.
#include "../support/vexlo_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vexlo_test::CommandRun;
using vexlo_test::RunCommand;
using vexlo_test::Vexlo;

struct StatusCase {
    std::string arguments;
    int status;
    std::string says; // a part of what it printed
};

TEST(VexloExitStatus, EveryCommandExitsWithTheTruth) {
    // The process ID in the folder name keeps concurrent runs of this test binary from sharing
    // files.
    const fs::path dir = fs::temp_directory_path() / ("vexlo_status_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string good = (dir / "good.rbf").string(), other = (dir / "other.rbf").string();
    // The jtagsim tool writes two bitstreams: good.rbf for EP2AGX45CU17C4, the part the default
    // chain answers with, and other.rbf for EP2AGX65DF25C4. Together they let program be seen both
    // succeeding and refusing a file made for another ID code.
    for (const auto& [file, device] : {std::pair{good, "EP2AGX45CU17C4"}, std::pair{other, "EP2AGX65DF25C4"}})
        ASSERT_EQ(RunCommand(std::string(TARSEN_BUILD_DIR) + "/jtagsim bitstream --device " + device +
                             " --usercode 1 --out '" + file + "'")
                      .status,
                  0);
    // Opening and closing an ofstream leaves a file of zero bytes, which inspect must reject with
    // "the file is empty".
    std::ofstream(dir / "empty.rbf").close();
    // Only the path is made here; the bsdl export row writes the file and must print this path
    // back.
    const std::string bsd = (dir / "part.bsd").string();

    // Status 2 rows are command lines that make no sense, status 1 rows are operations that failed
    // or could not be tried, and status 0 rows succeeded. Under --json the same error and status
    // appear inside the printed object: describe -1 ends with "exit_status": 1.
    const StatusCase cases[] = {
        {"devices", 0, "EP2AGX45CU17C4"},
        {"describe 0", 0, "EP2AGX45CU17C4"},
        {"describe NOSUCH", 1, "no device named \"NOSUCH\""},
        {"describe EP2AGX45CU17C9", 1, "the nearest are EP2AGX45CU17C4, EP2AGX45CU17C5"},
        {"describe -1", 1, "index -1 is negative"},
        {"--json describe -1", 1,
         "{\"error\": \"index -1 is negative: the plug-in's devices count from 0 (0 to "
         "155)\", \"exit_status\": 1}\n"},
        {"--json flow 0 --download --base /nonexistent/design --request run", 1, "\"succeeded\": false}"},
        {"describe 99999999999999999999", 1, "index 99999999999999999999 is out of range"},
        {"--json picture 0 --out '" + (dir / "device.png").string() + "'", 0, "\"format\": \"PNG\""},
        {"picture 0 --out '" + (dir / "device.jpg").string() + "'", 2, "the formats are PNG (.png) and BMP"},
        {"picture 0 --out /nonexistent/device.bmp", 1, "cannot write /nonexistent/device.bmp: No such file"},
        {"call 0 7AE54", 0, "\"EP2AGX45CU17C4\""},
        {"call 0 FFFFF", 1, "status"},
        {"bsdl 0 --export '" + bsd + "'", 0, bsd},
        {"bsdl 0 --export /nonexistent/part.bsd", 1, "cannot write /nonexistent/part.bsd"},
        {"chain", 0, "EP2AGX45CU17C4"},
        {"chain --cable remote_bitbang://127.0.0.1:1 --timeout 2000", 1, "cannot connect"},
        {"state", 0, "not configured (state 1)"},
        {"state --index 4", 1, "--index 4: the chain holds 1 device"},
        {"usercode", 0, "EP2AGX45CU17C4"},
        {"reset", 0, "not configured"},
        {"pinstates", 0, "pins:"},
        {"inspect '" + good + "'", 0, "0x025120DD"},
        {"inspect '" + (dir / "empty.rbf").string() + "'", 1, "the file is empty"},
        {"program --no-progress '" + good + "'", 0, "configured (state 2)"},
        {"program --no-progress '" + other + "'", 1, "made for ID code"},
        {"program --no-progress --force '" + other + "'", 1, "Failed To Program Device"},
        {"--json program --no-progress --force '" + other + "'", 1, "\"result\": \"Failure\""},
        {"program --no-progress '" + (dir / "missing.rbf").string() + "'", 1, "No such file or directory"},
        {"pins 0 --kind clock --bank 3A", 0, "CLK0"},
        {"pins 0 --bank 9", 2, "--bank 9: EP2AGX45CU17C4 has no such bank"},
        {"call --list", 0, "GetDeviceName"},
        {"call 0 GetDevicePin", 1, "GetDevicePin takes 1 argument; 0 given"},
        {"options lines --tool 9.9", 2, "not a tool version the host knows"},
        {"options show --project /nonexistent/p.PrjFpg", 1, "no such project"},
        {"build /nonexistent/x.PrjFpg", 1, "no such project"},
        {"report fit /nonexistent/x.fit.rpt", 1, "no such report"},
        {"tools", 0, "Altera"},
        {"run /bin/true", 0, "exit code 0"},
        {"run /bin/false", 1, "exit code 1"},
        {"run /nonexistent/program", 1, "cannot start"},
        {"run", 2, "name the program to run"},
        {"run -- /bin/sh -c \"echo -- done; exit 3\"", 1, "plain   | -- done"}, // "--" before the program
        {"--quiet run -- /bin/true", 0, "exit code 0"},
        {"run --", 2, "name the program to run"},
        {"pinspanel --png /nonexistent/panel.png", 1, "/nonexistent/panel.png: No such file or directory"},
        {"completion bash", 0, "_vexlo"},
        {"completion fish", 2, "fish not in {bash,zsh}"},
        {"help state", 0, "--index"},
        {"--version", 0, "vexlo "},
        {"progam '" + good + "'", 2, "did you mean \"program\""},
        {"state --bogus", 2, "unknown option --bogus"},
    };
    // Each row is a separate vexlo run, and says only has to occur somewhere in what it printed.
    for (const StatusCase& c : cases) {
        const CommandRun run = Vexlo(c.arguments);
        // The arguments and the full output go into the failure message, so a broken row names
        // itself among the many rows.
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
    // This removes the bitstreams, the empty file, the picture and the exported BSDL that the rows
    // left behind.
    fs::remove_all(dir);
}

} // namespace
