/*
 * Tests for TParameterList and the shared lookup GetParameterValue. SetState parses a text of
 * entries split by '|' into name and value pairs, and GetState_ToString writes the list back in
 * the same form. The lookup compares names without regard to case and returns the first match.
 * GetParameterValue keeps the list it last parsed and counts its parses through
 * GetParameterValueParseCount, so the tests can show when a text is parsed again.
 */
#include "host/parameter_list.h"

#include <gtest/gtest.h>

using tarsen::TParameterList;

namespace {

// Returns the parsed entries in their order, so a case can check order, duplicates and empty
// values together.
std::vector<std::pair<std::string, std::string>> Parse(const std::string& text) {
    TParameterList list;
    list.SetState(text);
    std::vector<std::pair<std::string, std::string>> r;
    for (size_t i = 0; i < list.Count(); ++i)
        r.emplace_back(list.Parameter(i).FName, list.Parameter(i).FValue);
    return r;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(ParameterList, ParsesEntriesByTheOnePassRules) {
    struct Case {
        const char* text;
        Pairs expected;
    };
    // "A|B=1" drops the entry that has no '=', "=5" drops an entry whose name is empty, "Expr=a=b"
    // splits only at the first '=', and "Name=" keeps its empty value.
    const Case cases[] = {
        {"Target=HardDevice|Action=ResetDevice|Index=3",
         {{"Target", "HardDevice"}, {"Action", "ResetDevice"}, {"Index", "3"}}},
        {" Action = ResetDevice ", {{"Action", "ResetDevice"}}},
        {"A|B=1", {{"B", "1"}}},
        {"Expr=a=b", {{"Expr", "a=b"}}},
        {"=5|C=2", {{"C", "2"}}},
        {"A=1|A=2", {{"A", "1"}, {"A", "2"}}},
        {"", {}},
        {"|||", {}},
        {"Name=", {{"Name", ""}}},
        {"Index=", {{"Index", ""}}},
        {"a=1|", {{"a", "1"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.expected) << c.text;
}

TEST(ParameterList, LooksUpNamesIgnoringCaseAndFindsTheFirst) {
    TParameterList list;
    list.SetState("A=1|a=2|Action=ResetDevice");
    std::string value;
    EXPECT_TRUE(list.GetState_ParameterAsString("action", value));
    EXPECT_EQ(value, "ResetDevice");
    EXPECT_TRUE(list.GetState_ParameterAsString(" a ", value));
    EXPECT_EQ(value, "1");
    EXPECT_FALSE(list.GetState_ParameterAsString("Missing", value));
    // A failed lookup clears the output, so value does not keep the "1" found just before.
    EXPECT_EQ(value, "");
}

TEST(ParameterList, WritesEmptyValuesAsOneBlank) {
    TParameterList list;
    list.SetState_AddParameter("1", "TDI");
    list.SetState_AddParameter("2", "");
    list.SetState_AddParameter("  ", "dropped");
    // The empty value is written as one blank. The name made only of blanks was never added, so it
    // writes nothing.
    EXPECT_EQ(list.GetState_ToString(), "1=TDI|2= ");
    EXPECT_EQ(TParameterList().GetState_ToString(), "");
    // What is written reads back to the same list.
    TParameterList again;
    again.SetState(list.GetState_ToString());
    EXPECT_EQ(again.GetState_ToString(), "1=TDI|2= ");
}

TEST(ParameterList, SharedLookupParsesATextOnceAndAgainInOtherCase) {
    std::string value;
    const size_t before = tarsen::GetParameterValueParseCount();
    EXPECT_TRUE(tarsen::GetParameterValue("Action=ResetDevice|Q=1", "Action", value));
    EXPECT_TRUE(tarsen::GetParameterValue("Action=ResetDevice|Q=1", "Q", value));
    EXPECT_EQ(value, "1");
    // A second name in the same text reuses the kept list, so there is one parse for both lookups.
    EXPECT_EQ(tarsen::GetParameterValueParseCount(), before + 1);
    EXPECT_TRUE(tarsen::GetParameterValue("ACTION=ResetDevice|Q=1", "action", value));
    // The cache matches the text with its case, so "ACTION=..." differs from "Action=..." and is
    // parsed again.
    EXPECT_EQ(tarsen::GetParameterValueParseCount(), before + 2);
    // An empty text is not found and leaves the shared list alone.
    EXPECT_FALSE(tarsen::GetParameterValue("", "Q", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(tarsen::GetParameterValue("ACTION=ResetDevice|Q=1", "Q", value));
    // The count is still before + 2, which shows the empty text did not replace the kept list.
    EXPECT_EQ(tarsen::GetParameterValueParseCount(), before + 2);
}

} // namespace
