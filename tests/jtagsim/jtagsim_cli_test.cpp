// `jtagsim inspect` and `jtagsim svf` on files that are not bitstreams a person could mean: refused at
// once, in one line, without reading them (a FIFO would block, /dev/zero never ends).
#include "../support/vexlo_run.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vexlo_test::CommandRun;
using vexlo_test::RunCommand;

TEST(JtagsimCli, InputThatIsNotARegularFileOfSensibleSizeIsRefusedInOneLine) {
    const fs::path folder = fs::temp_directory_path() / ("jtagsim_cli_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string fifo = (folder / "pipe.rbf").string(), huge = (folder / "huge.rbf").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(huge, std::ios::binary) << "x";
    fs::resize_file(huge, 400u << 20); // sparse, over what the simulated device takes
    const struct {
        std::string path, reason;
    } cases[] = {
        {"/dev/zero", "is not a regular file"},
        {fifo, "is not a regular file"},
        {folder.string(), "is not a regular file"},
        {huge, "is too large: 419430400 bytes"},
    };
    const std::string jtagsim = std::string(TARSEN_BUILD_DIR) + "/jtagsim";
    for (const auto& c : cases)
        for (const std::string& command :
             {" inspect '" + c.path + "'", " svf '" + c.path + "' --out /dev/null"}) {
            SCOPED_TRACE(command);
            const CommandRun run = RunCommand(jtagsim + command);
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_EQ(run.output.rfind("jtagsim: \"" + c.path + "\" " + c.reason, 0), 0u) << run.output;
            EXPECT_EQ(vexlo_test::Count(run.output, "\n"), 1u) << run.output;
        }
    fs::remove_all(folder);
}

} // namespace
