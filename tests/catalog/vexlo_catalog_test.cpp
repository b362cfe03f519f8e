// What a person sees of the catalog through the `vexlo` command line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct CommandRun {
    int status;
    std::string output;
};

CommandRun Vexlo(const std::string& arguments) {
    const std::string command =
        std::string(TARSEN_BUILD_DIR) + "/vexlo --plugin '" + TARSEN_PLUGIN_PATH + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string output;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(VexloCatalog, DescribeShowsTheVariantRowByName) {
    const CommandRun run = Vexlo("--json describe ep2agx260ff35i5n");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* field :
         {"\"index\": 155", "\"GetDeviceName\": \"EP2AGX260FF35I5N\"", "\"GetIdCode\": 38813917",
          "\"GetBaseName\": \"EP2AGX260F\"", "\"GetMaxIOForBase\": 612", "\"GetDSPMultiplierCount\": 736",
          "\"GetMemorySize\": 11756", "\"GetOptionDesignatorName\": \"N\"",
          "\"GetBSDLFilename\": \"EP2AGX260FF35.bsd\"", "\"GetInstructionLength\": 10"})
        EXPECT_NE(run.output.find(field), std::string::npos) << field << "\n" << run.output;
}

TEST(VexloCatalog, UnknownDeviceIsOneLineAndExitStatusOne) {
    const CommandRun run = Vexlo("iostandards EP2AGX45CU17I3");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("no device named \"EP2AGX45CU17I3\""), std::string::npos) << run.output;
    EXPECT_EQ(Vexlo("describe 156").status, 1);
}

} // namespace
