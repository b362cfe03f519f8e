// The pin marks a symbol or footprint view keeps, from the lists the plug-in passes.
#include "hostkit/kicad/pin_marks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace hostkit::kicad;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// parse_pin_list skips empty items, trims spaces (" C3 " becomes C3) and keeps only the first of
// duplicates, in the order first seen. parse_label_list splits items on | and each item at its
// first =. A blank label becomes empty, and the rest after the first = stays in the label (a=b).
// Items with no = or with no pin before it are dropped. pin_list_text sorts, so B2,A1 comes out as
// A1,B2.
TEST(PinLists, PinListsAndLabelListsAsThePanelWritesThem) {
    EXPECT_THAT(parse_pin_list(",A1,B2"), ElementsAre("A1", "B2")); // the panel's leading comma
    EXPECT_THAT(parse_pin_list("A1,,A1, C3 ,"), ElementsAre("A1", "C3"));
    EXPECT_THAT(parse_pin_list(""), IsEmpty());
    EXPECT_THAT(parse_pin_list(","), IsEmpty());
    EXPECT_THAT(parse_label_list("A1=led0|B2= |C3=a=b|junk|=x"),
                ElementsAre(Pair("A1", "led0"), Pair("B2", ""), Pair("C3", "a=b")));
    EXPECT_EQ(pin_list_text({"B2", "A1"}), "A1,B2");
    EXPECT_EQ(pin_list_text({}), "");
}

// Each call replaces what the previous one set, so the second highlight leaves only B2. Every pin
// starts visible. show_only with an empty list hides every pin, and show_all lifts the filter.
// rename replaces all labels, and a blank label reads back empty.
TEST(PinMarksRules, HighlightShowOnlySelectAndLabelReplaceWhatWasThere) {
    PinMarks marks;
    EXPECT_TRUE(marks.visible("A1"));
    marks.highlight(",A1,B2", 255);
    marks.highlight(",B2", 255);
    EXPECT_FALSE(marks.highlighted("A1"));
    EXPECT_TRUE(marks.highlighted("B2"));
    EXPECT_EQ(marks.highlight_colour(), 255u);

    marks.show_only(",B2");
    EXPECT_FALSE(marks.visible("A1"));
    EXPECT_TRUE(marks.visible("B2"));
    marks.show_only("");
    EXPECT_FALSE(marks.visible("B2")); // an empty list shows no pin
    marks.show_all();
    EXPECT_TRUE(marks.visible("A1"));

    marks.select(",A1,C3");
    EXPECT_TRUE(marks.selected("C3"));
    marks.select(""); // an empty list clears the selection
    EXPECT_THAT(marks.selection(), IsEmpty());

    marks.rename("A1=led0|B2=led1");
    marks.rename("B2=led1|A1= ");
    EXPECT_EQ(marks.label("A1"), "");
    EXPECT_EQ(marks.label("B2"), "led1");
}

// A click without add selects only the clicked pin. With add it toggles that pin in or out, and
// selection keeps the order pins were added. An empty pin name means a click beside every pin:
// with add it changes nothing, without it clears the selection.
TEST(PinMarksRules, ClicksSelectOneOrToggleWithAdd) {
    PinMarks marks;
    marks.click("A1", false);
    marks.click("B2", true);
    EXPECT_THAT(marks.selection(), ElementsAre("A1", "B2"));
    marks.click("A1", true);
    EXPECT_THAT(marks.selection(), ElementsAre("B2"));
    marks.click("", true); // beside every pin, adding: nothing changes
    EXPECT_THAT(marks.selection(), ElementsAre("B2"));
    marks.click("C3", false);
    EXPECT_THAT(marks.selection(), ElementsAre("C3"));
    marks.click("", false);
    EXPECT_THAT(marks.selection(), IsEmpty());
}

} // namespace
