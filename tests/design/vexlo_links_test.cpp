// vexlo links as a person runs it: the example design on the example board, and the same design with a
// board file that is wrong in each way a person meets, where the valid links are still listed.
#include "../support/vexlo_run.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace vexlo_test;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kProject = std::string(TARSEN_SOURCE_DIR) + "/examples/blinky/blinky.PrjFpg";
const std::string kBoard = std::string(TARSEN_SOURCE_DIR) + "/examples/blinky_board/blinky_board.net";

TEST(VexloLinks, TheExampleDesignsPinsReachTheExampleBoardsNets) {
    // Vexlo runs the command-line tool and returns its exit status and captured output.
    const CommandRun run = Vexlo("links --project " + kProject + " --board " + kBoard);
    ASSERT_EQ(run.status, 0) << run.output;
    // The seven linked pins are the seven assignments of the pin file: clk, sw, led[0..3] and
    // sw_led.
    EXPECT_THAT(run.output, HasSubstr("EP2AGX45CU17C4 as U1: 7 linked pins"));
    // Each row has the columns ball, port, net, direction and standard, and the spacing is part of
    // the match, so a change in column widths fails these checks.
    for (const char* row : {"W10    clk          /CLK50           Input          2.5 V",
                            "W14    led[3]       /LED3            Output         2.5 V",
                            "V13    led[0]       /LED0            Output         2.5 V",
                            "U9     sw_led       /SW_LED          Output         2.5 V"})
        EXPECT_THAT(run.output, HasSubstr(row));
    // --json comes before the subcommand. The expected object lists its fields in the order pin,
    // port, net, direction, standard.
    const CommandRun json = Vexlo("--json links --project " + kProject + " --board " + kBoard);
    ASSERT_EQ(json.status, 0) << json.output;
    EXPECT_THAT(json.output, HasSubstr("{\"pin\": \"T9\", \"port\": \"sw\", \"net\": \"/SW\", \"direction\": "
                                       "\"Input\", \"standard\": \"2.5 V\""));
}

TEST(VexloLinks, AWrongBoardFileIsNamedAndThePortsAreStillListed) {
    // The folder is only created, not cleared first. ofstream overwrites each case's file, so an
    // old copy cannot leak into a case.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vexlo_links_boards";
    std::filesystem::create_directories(folder);
    std::ifstream in(kBoard);
    const std::string board((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        std::string name, text, message;
        bool nets;
    };
    // The duplicate is inserted just ahead of the first existing U1 entry, so the inserted copy
    // becomes the first component with that reference.
    const size_t u1 = board.find("(comp (ref \"U1\")");
    const Case cases[] = {
        {"pcb.net", "(kicad_pcb (version 20211014))", "not a KiCad netlist", false},
        {"cut.net", board.substr(0, board.size() / 2), "is not closed", false},
        // The device named twice: the first component keeps the reference and the links.
        {"twice.net",
         board.substr(0, u1) + "(comp (ref \"U1\") (libsource (part \"EP2AGX45CU17C4\")))" + board.substr(u1),
         "reference U1 is given to a second component", true},
        {"other.net", "(export (version D) (components (comp (ref U7) (libsource (part X)))) (nets))",
         "has no component of EP2AGX45CU17C4", false},
    };
    for (const Case& c : cases) {
        std::ofstream((folder / c.name).string()) << c.text;
        const CommandRun run =
            Vexlo("links --project " + kProject + " --board " + (folder / c.name).string());
        // A wrong board file is reported in the output, but the command still exits with 0. The
        // seven pins come from the project, so every case lists them, and /LED0 appears only when
        // the board's nets were read.
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.message)) << c.name;
        EXPECT_THAT(run.output, HasSubstr("7 linked pins")) << c.name;
        if (c.nets)
            EXPECT_THAT(run.output, HasSubstr("/LED0")) << c.name;
        else
            EXPECT_THAT(run.output, Not(HasSubstr("/LED0"))) << c.name;
    }
    std::filesystem::remove_all(folder);
}

// The viewer with the board: the pins panel links the example's pins and, with live update on, lights
// the board's nets at the levels it captures (an unconfigured device's balls sit at their pull-up, 1).
TEST(VexloViewerBoard, LiveUpdateLightsTheLinkedNets) {
    const std::string png = (std::filesystem::temp_directory_path() / "vexlo_viewer_board.png").string();
    // The offscreen platform lets the viewer run with no display. The run waits 0.5 seconds, as
    // "--after 0.5" asks, before writing the PNG and exiting.
    const CommandRun run = Vexlo("viewer --chain EP2AGX45CU17C4 --project " + kProject + " --board " +
                                     kBoard + " --live --panel-only --png " + png + " --after 0.5",
                                 "QT_QPA_PLATFORM=offscreen");
    ASSERT_EQ(run.status, 0) << run.output;
    // All four led bits read 1 from their pull-ups, so the bus shows as binary 1111, i.e. hex
    // "000F".
    for (const char* line :
         {"live update on", "live: blinky_board: LED0: highlight 2", "live: blinky_board: LED0 = \"1\"",
          "live: blinky_board: SW_LED: highlight 2", "live: blinky: led = \"000F\""})
        EXPECT_THAT(run.output, HasSubstr(line));
    EXPECT_THAT(run.output, Not(HasSubstr("GND")));
    std::filesystem::remove(png);
    // This is the same run without --live; the shorter 0.2-second wait is enough, because no live
    // line is expected at all.
    const CommandRun without = Vexlo("viewer --chain EP2AGX45CU17C4 --project " + kProject + " --board " +
                                         kBoard + " --panel-only --png " + png + " --after 0.2",
                                     "QT_QPA_PLATFORM=offscreen");
    ASSERT_EQ(without.status, 0) << without.output;
    EXPECT_THAT(without.output, Not(HasSubstr("live:"))) << "nothing is lit while live update is off";
    std::filesystem::remove(png);
}

TEST(VexloLinks, AMissingFileIsOneErrorLine) {
    const CommandRun run = Vexlo("links --project " + kProject + " --board /nonexistent/board.net");
    // A board file that cannot be found gives status 1, unlike the malformed boards above, which
    // still exit with 0.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("vexlo: no such file: /nonexistent/board.net"));
}

} // namespace
