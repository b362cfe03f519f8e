// KiCad netlists: what the reader takes from KiCad 6 and KiCad 5 exports, what it refuses, and what it
// leaves out of a well-formed file with a warning while keeping the rest.
#include "hostkit/kicad/netlist.h"
#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace hostkit::kicad;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// KiCad 5 writes bare atoms where KiCad 6 quotes.
constexpr const char* kKicad5 = R"((export (version D)
  (design (source /tmp/b.sch) (tool "Eeschema 5.1.9"))
  (components
    (comp (ref U1) (value EP2AGX45CU17C4) (footprint "Altera Arria II GX:UBGA-358")
      (libsource (lib Altera) (part EP2AGX45CU17C4) (description "FPGA")))
    (comp (ref D1) (value LED) (libsource (lib Device) (part LED))))
  (nets
    (net (code 1) (name /LED0)
      (node (ref U1) (pin V13))
      (node (ref D1) (pin 2)))
    (net (code 2) (name GND)
      (node (ref D1) (pin 1)))))
)";

// References and pins are looked up without regard to case ("u1", "v13"); a pin on no net, like
// W13, gives nullptr. Bare KiCad 5 atoms such as (ref U1) read the same as quoted ones.
TEST(KicadNetlist, ReadsAKicad5Export) {
    const Netlist n = read_netlist(kKicad5);
    ASSERT_EQ(n.components.size(), 2u);
    EXPECT_EQ(n.source, "/tmp/b.sch");
    const NetlistComponent* u1 = n.component("u1");
    ASSERT_NE(u1, nullptr);
    EXPECT_EQ(u1->part, "EP2AGX45CU17C4");
    EXPECT_EQ(u1->library, "Altera");
    EXPECT_EQ(u1->footprint, "Altera Arria II GX:UBGA-358");
    ASSERT_NE(n.net_of("U1", "v13"), nullptr);
    EXPECT_EQ(n.net_of("U1", "V13")->name, "/LED0");
    EXPECT_EQ(n.net_of("U1", "W13"), nullptr);
    EXPECT_TRUE(n.warnings.empty());
}

// The example board in the source tree; besides net names, its nodes carry a pin function and pin
// type, which the KiCad 5 text above does not have.
TEST(KicadNetlist, ReadsTheExampleBoard) {
    const Netlist n = read_netlist(
        platform::ReadFileText(std::string(TARSEN_SOURCE_DIR) + "/examples/blinky_board/blinky_board.net"));
    EXPECT_TRUE(n.warnings.empty()) << n.warnings.front();
    // Part lookup ignores case too.
    const auto fpgas = n.components_of_part("ep2agx45cu17c4");
    ASSERT_EQ(fpgas.size(), 1u);
    EXPECT_EQ(fpgas[0]->reference, "U1");
    const NetlistNet* led = n.net_of("U1", "V13");
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->name, "/LED0");
    ASSERT_EQ(led->nodes.size(), 2u);
    EXPECT_EQ(led->nodes[0].pin_function, "IO");
    EXPECT_EQ(led->nodes[0].pin_type, "bidirectional");
    EXPECT_EQ(n.net_of("U1", "A19")->name, "GND");
}

// Each text must throw KicadError with a message containing the fragment, and one that reads
// without throwing is reported as accepted. The cases are a root list other than export, a list
// cut short (reported with its line), a missing components or nets list, and text that is not a
// list.
TEST(KicadNetlist, RefusesWhatIsNotAWholeNetlist) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"(kicad_symbol_lib (version 20211014))",
         "not a KiCad netlist: the file's list is (kicad_symbol_lib"},
        {"(export (version D) (components (comp (ref U1))) (nets (net (code 1)", "line 1"},
        {"(export (version D) (nets))", "no (components ...) list"},
        {"(export (version D) (components))", "no (nets ...) list"},
        {"<?xml version=\"1.0\"?><export/>", "does not begin with a list"},
    };
    for (const Case& c : cases) {
        try {
            read_netlist(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const KicadError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// A reference on two components, a node of an unlisted component and a pin on two nets: each is left out
// with a warning naming its line, and everything else is read.
TEST(KicadNetlist, LeavesOutWhatIsWrongInsideAndKeepsTheRest) {
    const Netlist n = read_netlist(R"((export (version D)
  (components
    (comp (ref U1) (libsource (part EP2AGX45CU17C4)))
    (comp (ref U1) (libsource (part EP2AGX45CU17C4)))
    (comp (ref D1)))
  (nets
    (net (code 1) (name /A) (node (ref U1) (pin V13)) (node (ref U9) (pin 1)))
    (net (code 2) (name /B) (node (ref U1) (pin V13)) (node (ref D1) (pin 1)))))
)");
    // The second U1 is dropped, leaving U1 and D1; V13 stays on /A, where the first U1 put it, and
    // the rest of /B, pin 1 of D1, is still read.
    ASSERT_EQ(n.components.size(), 2u);
    EXPECT_EQ(n.components_of_part("EP2AGX45CU17C4").size(), 1u);
    EXPECT_EQ(n.net_of("U1", "V13")->name, "/A");
    EXPECT_EQ(n.net_of("D1", "1")->name, "/B");
    EXPECT_THAT(
        n.warnings,
        ElementsAre(HasSubstr("line 4: reference U1 is given to a second component; the one on line 3"),
                    HasSubstr("line 7: net \"/A\" names component U9"),
                    HasSubstr("line 8: pin V13 of U1 is already on net \"/A\"")));
}

} // namespace
