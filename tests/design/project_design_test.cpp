// The host's design data through the members a plug-in calls: the example FPGA project's top-level
// "schematic" with its ports and pin parameters, the example board made from its netlist, the live
// objects, and the notifications compiling and closing raise.
#include "hostkit/design/notifications.h"
#include "hostkit/design/project_design.h"
#include "hostkit/project.h"
#include "hostkit/workspace.h"
#include "platform/dispatch_call.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace hostkit;
using com::Call;
using com::DispatchPtr;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The examples folder comes from the compile-time TARSEN_SOURCE_DIR, so these tests read the
// checked-in example projects.
const std::string kExamples = std::string(TARSEN_SOURCE_DIR) + "/examples";

// These thin wrappers fix the return type of Call so member reads stay short. The member id is
// passed through unchanged, and item adds the index as the single argument.
std::string text(const DispatchPtr& object, com::DISPID member) {
    return Call<std::string>(object.get(), member);
}
int32_t number(const DispatchPtr& object, com::DISPID member) {
    return Call<int32_t>(object.get(), member);
}
DispatchPtr item(const DispatchPtr& object, com::DISPID member, int32_t index) {
    return Call<DispatchPtr>(object.get(), member, index);
}

// Each test starts from empty project, notification and workspace singletons. Checks such as
// ElementsAre on sent() or on the output view would otherwise see entries left by an earlier test.
class DesignData : public ::testing::Test {
protected:
    void SetUp() override {
        Projects::instance().reset();
        Notifications::instance().reset();
        Workspace::instance().reset();
    }
    // Open projects are dropped again after each test, so none stays open into the next one.
    void TearDown() override { Projects::instance().reset(); }
};

// Port name -> its parameters as "NAME=value" lines, read through the members.
std::map<std::string, std::vector<std::string>> ports_of(const DispatchPtr& document) {
    // The map is keyed by port name, so the result is ordered by name, and a name seen twice would
    // add its lines to one entry. The first line for each port is built as "<text> <number> from
    // <number> up|down", e.g. "Output 4 from 3 down".
    std::map<std::string, std::vector<std::string>> out;
    for (int32_t i = 0; i < number(document, 0x7A295); ++i) {
        const DispatchPtr port = item(document, 0x7A280, i);
        auto& lines = out[text(port, 0x7A1EE)];
        lines.push_back(text(port, 0x7A1F3) + " " + std::to_string(number(port, 0x7A1FB)) + " from " +
                        std::to_string(number(port, 0x7A1F7)) + (number(port, 0x7A1F9) ? " up" : " down"));
        for (int32_t p = 0; p < number(port, 0x7A128); ++p) {
            const DispatchPtr parameter = item(port, 0x7A127, p);
            lines.push_back(text(parameter, 0x7A25F) + "=" + text(parameter, 0x7A262));
        }
    }
    return out;
}

TEST_F(DesignData, TheExampleFpgaProjectsTopDocumentCarriesItsPortsAndPinParameters) {
    // The .PrjFpg file is opened through the Projects singleton. The shared pointer it returns
    // also gives the object used for the member calls.
    const auto project = Projects::instance().open(kExamples + "/blinky/blinky.PrjFpg");
    const DispatchPtr p(project.get());
    EXPECT_EQ(text(p, 0x7A16E), "FPGAPROJECT");
    EXPECT_FALSE(Call<DispatchPtr>(p.get(), 0x7A165)); // nothing until compiled
    // After this call, member 0x7A165 returns a document, where before it returned none.
    Call<void>(p.get(), 0x7A178);
    const DispatchPtr top = Call<DispatchPtr>(p.get(), 0x7A165);
    ASSERT_TRUE(top);
    EXPECT_EQ(text(top, 0x7A26F), "SCH");
    EXPECT_EQ(text(top, 0x7A26C), "blinky.v");
    // The document leads back to the very object of its project, so this compares addresses and
    // not contents.
    EXPECT_EQ(Call<DispatchPtr>(top.get(), 0x7A272).get(), p.get());
    const auto ports = ports_of(top);
    // The bits run from 3 down, so the ball list is in bit order 3,2,1,0. V13 is therefore bit 0,
    // which agrees with "led[0]@V13" from the pin file.
    EXPECT_THAT(ports.at("led"), ElementsAre("Output 4 from 3 down", "FPGA_PINNUM=W14,W13,V14,V13",
                                             "FPGA_IOSTANDARD=2.5 V,2.5 V,2.5 V,2.5 V"));
    EXPECT_THAT(ports.at("sw"),
                ElementsAre("Input 1 from 0 down", "FPGA_PINNUM=T9", "FPGA_IOSTANDARD=2.5 V"));
    // The seven pin entries clk, sw, led[0..3] and sw_led collapse to four ports, because the four
    // led bits make one bus.
    EXPECT_EQ(ports.size(), 4u);

    // Bit 0 of led is member net 3 of the port's net, and knows its bus.
    DispatchPtr led;
    // This is a linear search by name. If no port were called led, led would stay empty and the
    // calls below would get no object.
    for (int32_t i = 0; i < number(top, 0x7A295); ++i)
        if (text(item(top, 0x7A280, i), 0x7A1EE) == "led") led = item(top, 0x7A280, i);
    const DispatchPtr bus = Call<DispatchPtr>(led.get(), 0x7A1EB);
    EXPECT_EQ(number(bus, 0x7A2E1), 4);
    // Index 3 holds bit 0 because the members follow the bus order from bit 3 down to 0.
    const DispatchPtr bit0 = item(bus, 0x7A2D6, 3);
    EXPECT_EQ(text(bit0, 0x7A1EE), "led[0]");
    EXPECT_EQ(Call<DispatchPtr>(bit0.get(), 0x7A2FD).get(), bus.get());
    EXPECT_EQ(number(bit0, 0x7A2F2), 3);
    EXPECT_FALSE(item(bus, 0x7A2D6, 4)); // none beyond the count
    // By this point, opening and compiling have raised exactly one notification, with code 6, the
    // project's path and its kind.
    EXPECT_THAT(Notifications::instance().sent(),
                ElementsAre(HasSubstr("korvath.vexlo.document 6 " + project->path() + " (FPGAPROJECT)")));
}

TEST_F(DesignData, TheExampleBoardHasTheDeviceOnItsSchematicAndPcbWithLiveObjects) {
    // open_board builds a board project from the netlist alone. Its two documents are in a fixed
    // order: the schematic at index 0 and the PCB at index 1.
    const auto project = Projects::instance().open_board(kExamples + "/blinky_board/blinky_board.net");
    const DispatchPtr p(project.get());
    EXPECT_EQ(text(p, 0x7A16E), "PCBPROJECT");
    ASSERT_EQ(number(p, 0x7A14F), 2);
    const DispatchPtr sch = item(p, 0x7A147, 0), pcb = item(p, 0x7A147, 1);
    EXPECT_EQ(text(sch, 0x7A26F), "SCH");
    EXPECT_EQ(text(pcb, 0x7A26F), "PCB");
    // For a board project, the top document is the schematic. The lookup on the next line finds
    // the PCB by its own 0x7A26B text and returns the same object.
    EXPECT_EQ(Call<DispatchPtr>(p.get(), 0x7A165).get(), sch.get());
    EXPECT_EQ(Call<DispatchPtr>(p.get(), 0x7A163, text(pcb, 0x7A26B)).get(), pcb.get());

    const DispatchPtr u1 = item(pcb, 0x7A282, 0);
    EXPECT_EQ(text(u1, 0x7A1C4), "U1");
    EXPECT_EQ(text(u1, 0x7A1D2), "EP2AGX45CU17C4");
    DispatchPtr led0;
    // The pin on ball V13 is found by a linear search over U1's pins. The ASSERT below stops the
    // test if no pin matched.
    for (int32_t i = 0; i < number(u1, 0x7A1B4); ++i)
        if (text(item(u1, 0x7A1B1, i), 0x7A206) == "V13") led0 = item(u1, 0x7A1B1, i);
    ASSERT_TRUE(led0);
    EXPECT_EQ(text(led0, 0x7A1EF), "/LED0");
    const DispatchPtr net = Call<DispatchPtr>(led0.get(), 0x7A1EA);
    EXPECT_EQ(number(net, 0x7A2DA), 2);
    // The net leads back to the PCB document that holds it.
    EXPECT_EQ(Call<DispatchPtr>(net.get(), 0x7A136).get(), pcb.get());

    // The PCB net is found in the data model by its identifier and keeps its highlight.
    const DispatchPtr model = Call<DispatchPtr>(p.get(), 0x7C870);
    // The data model finds the live object by the text the net gives under 0x7C86D. A text that
    // matches nothing returns no object instead of throwing, as the check below shows.
    const DispatchPtr live = Call<DispatchPtr>(model.get(), 0x7C869, text(net, 0x7C86D));
    ASSERT_TRUE(live);
    // A highlight of 2 is accepted and recorded once. A 3 is refused by a throw and leaves the
    // recorded state unchanged.
    Call<void>(live.get(), 0x7B68C, int32_t(2));
    EXPECT_THAT(project->design().model().live_state(), ElementsAre("LED0: highlight 2"));
    EXPECT_THROW(Call<void>(live.get(), 0x7B68C, int32_t(3)), std::exception);
    EXPECT_FALSE(Call<DispatchPtr>(model.get(), 0x7C869, std::string("no such object")));

    // On the schematic the net is a label that takes the live text; an automatic name carries the flag.
    const DispatchPtr sch_u1 = item(sch, 0x7A282, 0);
    for (int32_t i = 0; i < number(sch_u1, 0x7A1B4); ++i) {
        const DispatchPtr pin = item(sch_u1, 0x7A1B1, i);
        if (text(pin, 0x7A206) != "V13") continue;
        const DispatchPtr label = item(Call<DispatchPtr>(pin.get(), 0x7A1EA), 0x7A2D3, 0);
        EXPECT_EQ(text(label, 0x7A1EE), "LED0");
        EXPECT_FALSE(Call<bool>(label.get(), 0x7A129));
        // The label's own identifier, 0x7C86E, finds the same live net in the model, which then
        // takes the text "1".
        Call<void>(Call<DispatchPtr>(model.get(), 0x7C869, text(label, 0x7C86E)).get(), 0x7A8FE,
                   std::string("1"));
    }
    // Both live entries now appear in the state, with the text entry listed before the highlight.
    EXPECT_THAT(project->design().model().live_state(), ElementsAre("LED0 = \"1\"", "LED0: highlight 2"));

    // Closing adds a second notification, code 7, after the code 6 one raised at open.
    Projects::instance().close(project->path());
    EXPECT_THAT(Notifications::instance().sent(), ElementsAre(HasSubstr(" 6 "), HasSubstr(" 7 ")));
    EXPECT_FALSE(Call<DispatchPtr>(pcb.get(), 0x7A272)); // the closed project is gone
}

// Wrong files: each fault is one line in the output view and what is valid is still built.
TEST_F(DesignData, FaultsInTheFilesAreWrittenToTheOutputViewAndTheRestIsBuilt) {
    // The folder is removed first so that files left by an earlier run cannot change what is
    // built.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vexlo_design_faults";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // top has two ports: a and the two-bit bus b.
    std::ofstream(folder / "top.v") << "module top(input a, output [1:0] b); assign b = {a, a}; endmodule\n";
    // This file puts two ports on ball A1 and assigns c, which is not a port of top. Only the c
    // message is checked below.
    std::ofstream(folder / "pins.tcl") << "set_location_assignment PIN_A1 -to a\n"
                                          "set_location_assignment PIN_A1 -to b[0]\n"
                                          "set_location_assignment PIN_B2 -to c\n";
    std::ofstream(folder / "top.PrjFpg") << "; Vexlo project\n[Project]\nTopLevelEntity=top\n"
                                            "[Documents]\nSource=top.v\nConstraints=pins.tcl\n";
    std::ofstream(folder / "board.net") << "(export (version D) (components (comp (ref U1)) (comp (ref U1)))"
                                           " (nets (net (code 1) (name /A) (node (ref U1) (pin A1)))))";
    // The netlist is cut off inside the components list, so it can never be parsed, and no design
    // is built from it.
    std::ofstream(folder / "cut.net") << "(export (version D) (components (comp (ref U1)";

    const auto fpga = Projects::instance().open((folder / "top.PrjFpg").string());
    // The message about c appears only once compile runs, since the pin file is checked against
    // the top module then.
    fpga->compile();
    const auto board = Projects::instance().open_board((folder / "board.net").string());
    const auto cut = Projects::instance().open_board((folder / "cut.net").string());
    const std::vector<std::string> lines = Workspace::instance().output().texts();
    EXPECT_THAT(lines, Contains(HasSubstr("top.PrjFpg: c is assigned but is not a port of top")));
    EXPECT_THAT(lines, Contains(HasSubstr("board.net: line 1: reference U1 is given to a second component")));
    EXPECT_THAT(lines, Contains(HasSubstr("cut.net: line 1:")));
    ASSERT_NE(fpga->design().top_level(), nullptr);
    // In spite of the faults, the top level is built with two ports: a, and b counted once as a
    // bus.
    EXPECT_EQ(fpga->design().top_level()->port_list().size(), 2u);
    // The duplicate reference does not stop the board: it still gets its schematic and PCB
    // documents.
    EXPECT_EQ(board->design().documents().size(), 2u);
    EXPECT_FALSE(cut->design().compiled());
    EXPECT_EQ(cut->design().top_level(), nullptr);
    // The folder is removed again so each run leaves nothing behind in the temp directory.
    std::filesystem::remove_all(folder);
}

} // namespace
