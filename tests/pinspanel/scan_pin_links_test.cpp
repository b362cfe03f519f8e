// Scan-pin links: full and numeric pin numbers, the driver's pin found for each, the designator maps
// and the pin lists handed to the symbol and footprint views.
#include "fake_device.h"
#include "viewer/scan_pin_links.h"

#include <gtest/gtest.h>

using namespace tarsen;
using viewer_test::AddScanPin;
using viewer_test::FakeDeviceInformation;

namespace {

// Builds a real entity with one scan pin per scan number and a fake device whose pins pair each
// device number with the bank "B" plus that number, then runs TScanPinLinks::Build over both. The
// bank text shows which device pin a scan pin was matched to: device pin "A1" reports bank "BA1".
// `info` is declared before `links`, so it is destroyed after them.
struct Built {
    TBSDLEntity entity;
    com::ComPtr<FakeDeviceInformation> info;
    TScanPinLinks links;

    Built(const std::vector<std::string>& scanNumbers, const std::vector<std::string>& deviceNumbers) {
        for (const std::string& n : scanNumbers)
            AddScanPin(entity, n);
        std::vector<viewer_test::FakePinFacts> facts;
        for (const std::string& n : deviceNumbers)
            facts.push_back({n, "B" + n});
        info = hostkit::make_object<FakeDeviceInformation>(facts);
        links.Build(IBSDLEntity(com::DispatchPtr(&entity)), IDeviceInformation(com::DispatchPtr(info.get())));
    }
};

// `numeric` and `bank` run parallel to `scan`, one entry per scan pin. `device` keeps the fake's
// order, which decides the winner when two device pins match one scan pin.
struct NumberCase {
    const char* what;
    std::vector<std::string> scan, device;
    std::vector<std::string> numeric; // per scan pin
    std::vector<std::string> bank;    // bank of the device pin found, "" for none
};

class PinNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(PinNumbers, NumericNumberAndDevicePin) {
    const NumberCase& c = GetParam();
    Built b(c.scan, c.device);
    // UnSorted keeps the scan pins in entity order, so index i of the expected vectors lines up
    // with scan pin i.
    ASSERT_EQ(b.links.UnSorted().size(), c.scan.size());
    for (size_t i = 0; i < c.scan.size(); ++i) {
        const TScanPinLink& link = *b.links.UnSorted()[i];
        EXPECT_EQ(link.PinNumber_Full(), c.scan[i]) << c.what;
        EXPECT_EQ(link.PinNumber_Numeric(), c.numeric[i]) << c.what << " pin " << c.scan[i];
        // A scan pin for which no device pin was found has an unassigned DevicePin, which is
        // compared here as "".
        EXPECT_EQ(link.DevicePin().Assigned() ? link.DevicePin().GetIOBank() : "", c.bank[i])
            << c.what << " pin " << c.scan[i];
    }
}

// When every scan number starts with a capital P, each one that is P followed by digits loses the
// P, so P12 becomes 12 and matches device pin 12 (bank B12). A single number without P, such as
// A1, keeps every number full. Device pins are looked up by the numeric number without case, and
// the first device pin with that number wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, PinNumbers,
    testing::Values(
        NumberCase{"all numbers begin with P", {"P1", "P12"}, {"12", "1"}, {"1", "12"}, {"B1", "B12"}},
        NumberCase{
            "one number without P keeps all full", {"P1", "A1"}, {"1", "A1"}, {"P1", "A1"}, {"B1", "BA1"}},
        NumberCase{"P and a non-integer stays full",
                   {"P1", "PAD3", "P"},
                   {"1", "AD3"},
                   {"1", "PAD3", "P"},
                   {"B1", "", ""}},
        NumberCase{"a lower-case p is not the P", {"P2", "p5"}, {"2", "5"}, {"P2", "p5"}, {"B2", ""}},
        NumberCase{
            "device pins match without case", {"a1", "B2"}, {"A1", "b2"}, {"a1", "B2"}, {"BA1", "Bb2"}},
        NumberCase{"the first device pin of a number wins", {"C3"}, {"C3", "c3"}, {"C3"}, {"BC3"}},
        NumberCase{"no device pins", {"P7"}, {}, {"7"}, {""}},
        NumberCase{"a ball in grid row P is its own number",
                   {"P10", "A1"},
                   {"10", "P10", "A1"},
                   {"P10", "A1"},
                   {"BP10", "BA1"}}));

// The two scan pins numbered P4 share one designator, and only the first one is kept, so each map
// has two keys. FindByDesignator finds "p4" through the full map without case and "4" through the
// numeric map.
TEST(ScanPinLinks, FirstPinWithANumberOwnsTheDesignator) {
    Built b({"P4", "P4", "P10"}, {});
    ASSERT_EQ(b.links.UnSorted().size(), 3u);
    const TScanPinLink* first = b.links.UnSorted()[0].get();
    EXPECT_EQ(b.links.ByDesignator_Full().size(), 2u);
    EXPECT_EQ(b.links.ByDesignator_Numeric().size(), 2u);
    EXPECT_EQ(b.links.FindByDesignator("p4"), first) << "full map, without case";
    EXPECT_EQ(b.links.FindByDesignator("4"), first) << "numeric map";
    EXPECT_EQ(b.links.FindByDesignator("10"), b.links.UnSorted()[2].get());
    EXPECT_EQ(b.links.FindByDesignator("P5"), nullptr);
}

// Building again with empty interfaces must drop the earlier links and both maps.
TEST(ScanPinLinks, EmptyEntityGivesNoLinksAndRebuildFreesTheOld) {
    Built b({"A1", "A2"}, {});
    b.links.Build(IBSDLEntity(), IDeviceInformation());
    EXPECT_TRUE(b.links.UnSorted().empty());
    EXPECT_TRUE(b.links.ByDesignator_Full().empty());
    EXPECT_TRUE(b.links.ByDesignator_Numeric().empty());
    EXPECT_EQ(b.links.HighlightPinList(), "");
}

// Only pins whose current value is exactly 1 and that own their numeric designator are listed, in
// the numeric map's text order with a comma before each one. P2 (1) and P10 (1) are kept, P3 (2)
// and P1 (0) are left out.
TEST(ScanPinLinks, HighlightListTakesValueOneInNumericMapOrder) {
    Built b({"P2", "P10", "P3", "P1", "P2"}, {});
    const std::vector<int32_t> values = {1, 1, 2, 0, 0};
    for (size_t i = 0; i < values.size(); ++i)
        b.entity.Pins()[i]->SetCurrentValue(values[i]);
    // Sorted as text: "10" before "2"; the second "P2" (value 0) does not own the number.
    EXPECT_EQ(b.links.HighlightPinList(), ",10,2");
}

// JoinPinList writes a comma before each pin. ParsePinList trims the items, drops empty ones and
// compares without case, so "A1" and "a1 " become one entry. JoinLabelList writes pin=label items
// joined by "|" and writes an empty label as one space.
TEST(PinLists, JoinParseAndLabels) {
    EXPECT_EQ(JoinPinList({}), "");
    EXPECT_EQ(JoinPinList({"A1", "B2"}), ",A1,B2");
    const TPinNumberSet parsed = ParsePinList(",A1, b2,,a1 ,");
    EXPECT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed.count("a1") + parsed.count("B2"), 2u) << "found without case";
    EXPECT_TRUE(ParsePinList("").empty());
    EXPECT_EQ(JoinLabelList({{"A1", "LED0"}, {"B2", ""}}), "A1=LED0|B2= ");
}

} // namespace
