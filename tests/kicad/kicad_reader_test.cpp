// The host kit's readers of KiCad symbol libraries and footprints: what they accept, what they refuse
// with a message, and that what the writers write reads back the same.
#include "hostkit/kicad/footprint.h"
#include "hostkit/kicad/sexpr.h"
#include "hostkit/kicad/symbol_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace hostkit::kicad;
using ::testing::HasSubstr;

// A library of two symbols. BASE draws a rectangle in unit 0, a text with escaped quotes and two
// pins in unit 1 (the second pin is an inverted output marked hide), and a power pin in unit 2.
// DERIVED names BASE in extends and gives only its own properties, so its units exist only once
// the library resolves it against BASE.
constexpr const char* kLibrary = R"((kicad_symbol_lib (version 20211014) (generator kicad_symbol_editor)
  (symbol "BASE" (in_bom yes) (on_board yes)
    (property "Reference" "U" (id 0) (at 0 0 0) (effects (font (size 1.27 1.27))))
    (property "Value" "BASE" (id 1) (at 0 0 0) (effects (font (size 1.27 1.27))))
    (symbol "BASE_0_1" (rectangle (start -5.08 5.08) (end 5.08 -5.08)))
    (symbol "BASE_1_1"
      (text "Bank \"1\"" (at 0 7.62 0) (effects (font (size 1.27 1.27))))
      (pin input line (at -10.16 2.54 0) (length 5.08) (name "IN" (effects)) (number "A1" (effects)))
      (pin output inverted (at 10.16 2.54 180) (length 5.08) hide (name "OUT" (effects)) (number "A2" (effects))))
    (symbol "BASE_2_1"
      (pin power_in line (at 0 10.16 270) (length 2.54) (name "VCC" (effects)) (number "B1" (effects)))))
  (symbol "DERIVED" (extends "BASE")
    (property "Reference" "U" (id 0) (at 0 0 0) (effects (font (size 1.27 1.27))))
    (property "Value" "DERIVED" (id 1) (at 0 0 0) (effects (font (size 1.27 1.27)))))
))";

// The head atom counts as an item, so the root holds five: a, b, the quoted string, (f 1.5) and
// the empty list. Escaped quotes and backslashes are undone in text, and the quoted flag is what
// tells the string apart from a bare atom such as b.
TEST(KicadSexpr, ReadsListsAtomsAndEscapedStrings) {
    const Node root = parse_sexpr("(a b \"c \\\"d\\\" \\\\ e\" (f 1.5) ())");
    ASSERT_TRUE(root.is("a"));
    ASSERT_EQ(root.items.size(), 5u);
    EXPECT_EQ(root.items[1].text, "b");
    EXPECT_FALSE(root.items[1].quoted);
    EXPECT_EQ(root.items[2].text, "c \"d\" \\ e");
    EXPECT_TRUE(root.items[2].quoted);
    EXPECT_DOUBLE_EQ(root.child("f")->number(1, "f"), 1.5);
    EXPECT_TRUE(root.items[4].list);
    EXPECT_TRUE(root.items[4].items.empty());
}

// Every text must be refused with a KicadError whose message contains the given fragment. Empty
// text and a bare atom fail alike. A string left open counts as an unclosed list, and so does one
// whose last character is a lone backslash. A second list or a stray closing parenthesis after the
// root is refused as trailing text. A hundred nested lists pass the depth limit, and a 0x01 byte
// is refused as a control character.
TEST(KicadSexpr, RefusesDamagedTextNamingTheFault) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "does not begin with a list"},
        {"hello", "does not begin with a list"},
        {"(a (b c)", "is not closed"},
        {"(a \"b)", "is not closed"},
        {"(a \"b\\", "is not closed"},
        {"(a) (b)", "text after"},
        {"(a))", "text after"},
        {std::string(100, '(') + std::string(100, ')'), "nested deeper"},
        {"(a \x01)", "control character"},
    };
    // ADD_FAILURE runs only when the parse returns. An exception of any type other than KicadError
    // escapes the loop and fails the test.
    for (const Case& c : cases) {
        try {
            parse_sexpr(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const KicadError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
        }
    }
    // With the node limit at three, "(a b c d)" is refused however nodes are counted, since it
    // holds four atoms inside one list. Only the exception type is checked here, not its message.
    ParseLimits small;
    small.max_nodes = 3;
    EXPECT_THROW(parse_sexpr("(a b c d)", small), KicadError);
}

// Indexes count from the head atom "at": index 1 is 1e3, read as 1000. Index 2 is a word, 3 and 4
// are nan and inf, and 6 lies past the last item. All four must throw KicadError rather than
// return a value or read out of range.
TEST(KicadSexpr, NumbersMustBeFiniteNumbers) {
    const Node root = parse_sexpr("(at 1e3 x nan inf \"2\")");
    EXPECT_DOUBLE_EQ(root.number(1, "v"), 1000);
    for (size_t index : {2u, 3u, 4u, 6u})
        EXPECT_THROW(root.number(index, "v"), KicadError) << index;
    // Index 5 is the quoted "2", so number() reads quoted text as well as bare atoms.
    EXPECT_DOUBLE_EQ(root.number(5, "v"), 2); // KiCad quotes some numbers
}

// unit_count() is 2 while units holds 3 entries, because the unit numbered 0 (BASE_0_1) is not
// counted among the units. Units keep file order, so units[1] is BASE_1_1 and its pins[1] is A2.
// Its angle of 180 and the bare hide atom become the angle and hidden fields. An absent property
// reads as an empty string.
TEST(KicadSymbolLibrary, ReadsSymbolsUnitsPinsAndTheirParent) {
    const SymbolLibrary library = read_symbol_library(kLibrary);
    ASSERT_EQ(library.symbols.size(), 2u);
    const Symbol& base = library.symbols[0];
    EXPECT_EQ(base.unit_count(), 2);
    EXPECT_EQ(base.property("Value"), "BASE");
    EXPECT_EQ(base.property("Missing"), "");
    ASSERT_EQ(base.units.size(), 3u);
    EXPECT_EQ(base.units[0].number, 0); // drawn with every unit
    ASSERT_EQ(base.units[1].pins.size(), 2u);
    const SymbolPin& out = base.units[1].pins[1];
    EXPECT_EQ(out.type, "output");
    EXPECT_EQ(out.shape, "inverted");
    EXPECT_EQ(out.angle, 180);
    EXPECT_TRUE(out.hidden);
    EXPECT_EQ(out.number, "A2");
    EXPECT_EQ(base.units[1].texts[0].text, "Bank \"1\"");

    // resolved() merges the parent into the named symbol. DERIVED keeps its own Value and its
    // extends name but takes BASE's units and unit count, so units[2] is BASE_2_1 with the VCC
    // pin. A name not in the library throws instead of returning an empty symbol.
    const Symbol derived = library.resolved("DERIVED");
    EXPECT_EQ(derived.property("Value"), "DERIVED");
    EXPECT_EQ(derived.extends, "BASE");
    EXPECT_EQ(derived.unit_count(), 2);
    EXPECT_EQ(derived.units[2].pins[0].name, "VCC");
    EXPECT_THROW(library.resolved("NOPE"), KicadError);
}

// A write followed by a read must reproduce every compared field. Pin coordinates and lengths are
// doubles compared with plain equality inside the tuples, so the writer's number text must read
// back to the very same double (for example -10.16 and 2.54). std::tie makes one expectation
// report all pin fields at once.
TEST(KicadSymbolLibrary, WrittenLibraryReadsBackTheSame) {
    const SymbolLibrary library = read_symbol_library(kLibrary);
    const SymbolLibrary again = read_symbol_library(write_symbol_library(library));
    ASSERT_EQ(again.symbols.size(), library.symbols.size());
    for (size_t s = 0; s < library.symbols.size(); ++s) {
        const Symbol& a = library.symbols[s];
        const Symbol& b = again.symbols[s];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.extends, b.extends);
        EXPECT_EQ(a.properties, b.properties);
        ASSERT_EQ(a.units.size(), b.units.size());
        for (size_t u = 0; u < a.units.size(); ++u) {
            ASSERT_EQ(a.units[u].pins.size(), b.units[u].pins.size());
            EXPECT_EQ(a.units[u].rectangles.size(), b.units[u].rectangles.size());
            EXPECT_EQ(a.units[u].texts.size(), b.units[u].texts.size());
            for (size_t p = 0; p < a.units[u].pins.size(); ++p) {
                const SymbolPin& x = a.units[u].pins[p];
                const SymbolPin& y = b.units[u].pins[p];
                EXPECT_EQ(std::tie(x.type, x.shape, x.x, x.y, x.angle, x.length, x.name, x.number, x.hidden),
                          std::tie(y.type, y.shape, y.x, y.y, y.angle, y.length, y.name, y.number, y.hidden));
            }
        }
    }
}

// Refusals at library and symbol level: a root that is not kicad_symbol_lib, a missing or
// non-numeric version, an empty name, and a list where the name string belongs. A symbol given
// twice is refused, as is an extends naming no symbol. A chain C extends B extends A is refused,
// so a parent must not itself be derived. A unit sub-symbol must be named after its own symbol
// with a numeric unit, so B_1_1 inside A and A_x_1 both fail, and a unit may appear once.
TEST(KicadSymbolLibrary, RefusesWhatIsNotAWholeLibrary) {
    struct Case {
        std::string text;
        std::string message;
    };
    // A complete, valid pin, so the last case can fail only because a derived symbol draws a unit
    // of its own.
    const std::string pin = R"((pin input line (at 0 0 0) (length 1) (name "N") (number "1")))";
    const Case cases[] = {
        {"(footprint \"X\")", "not a KiCad symbol library"},
        {"(kicad_symbol_lib (symbol \"A\"))", "no version"},
        {"(kicad_symbol_lib (version x))", "not a number"},
        {"(kicad_symbol_lib (version 1) (symbol \"\"))", "without a name"},
        {"(kicad_symbol_lib (version 1) (symbol (x)))", "symbol name is missing"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\") (symbol \"A\"))", "given twice"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (extends \"B\")))", "which is missing"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\") (symbol \"B\" (extends \"A\")) (symbol \"C\" (extends "
         "\"B\")))",
         "derived itself"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (symbol \"B_1_1\")))", "not named after"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (symbol \"A_x_1\")))", "not named after"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (symbol \"A_1_1\") (symbol \"A_1_1\")))",
         "given twice"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (symbol \"A_1_1\" (pin wire line (at 0 0 0) (name "
         "\"N\") "
         "(number \"1\")))))",
         "not a pin type"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (symbol \"A_1_1\" (pin input \"line\" (at 0 0 0) (name "
         "\"N\") "
         "(number \"1\")))))",
         "not a pin shape"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (symbol \"A_1_1\" (pin input line (at 0 0 45) (name "
         "\"N\") "
         "(number \"1\")))))",
         "pin angle"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (symbol \"A_1_1\" (pin input line (at 0 0 0) (name "
         "\"N\")))))",
         "needs a position, a name and a number"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (symbol \"A_1_1\" (pin input line (at 0 0 0) (name "
         "\"N\") "
         "(number \"\")))))",
         "without a number"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\" (symbol \"A_1_1\" (pin input line (at nan 0 0) (name "
         "\"N\") "
         "(number \"1\")))))",
         "not a number"},
        {"(kicad_symbol_lib (version 1) (symbol \"A\") (symbol \"B\" (extends \"A\") (symbol \"B_1_1\" " +
             pin + ")))",
         "draws units of its own"},
    };
    // The same pattern as the parser table: each text must be refused with a KicadError whose
    // message contains the case's fragment.
    for (const Case& c : cases) {
        try {
            read_symbol_library(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const KicadError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// The footprint gives line widths in both forms: a bare width on the first fp_line and a width
// inside stroke on the second. The circle is given by its centre (-2.5, -2.5) and a rim point
// (-2.25, -2.5), so its radius is 0.25. Pad B2 alone is a roundrect of 0.45 by 0.5 on F.Cu only.
constexpr const char* kFootprint = R"((footprint "BGA-4" (version 20211014) (generator pcbnew)
  (layer "F.Cu")
  (descr "four balls")
  (tags "BGA")
  (fp_text reference "REF**" (at 0 -3) (layer "F.SilkS") (effects (font (size 1 1) (thickness 0.15))))
  (fp_line (start -2 -2) (end 2 -2) (layer "F.Fab") (width 0.1))
  (fp_line (start 2 -2) (end 2 2) (layer "F.SilkS") (stroke (width 0.12) (type solid)))
  (fp_circle (center -2.5 -2.5) (end -2.25 -2.5) (layer "F.SilkS") (width 0.12) (fill solid))
  (pad "A1" smd circle (at -0.5 -0.5) (size 0.45 0.45) (layers "F.Cu" "F.Paste" "F.Mask"))
  (pad "A2" smd circle (at 0.5 -0.5) (size 0.45 0.45) (layers "F.Cu" "F.Paste" "F.Mask"))
  (pad "B1" smd circle (at -0.5 0.5) (size 0.45 0.45) (layers "F.Cu" "F.Paste" "F.Mask"))
  (pad "B2" smd roundrect (at 0.5 0.5) (size 0.45 0.5) (layers "F.Cu"))
))";

// find_pad looks a pad up by its number and returns a pointer into pads, or nullptr for an unknown
// number such as C1. B2's height is the second value of its size. The circle radius is the
// distance from centre to rim point, here 0.25, and the fill solid atom sets filled.
TEST(KicadFootprint, ReadsPadsAndDrawing) {
    const Footprint fp = read_footprint(kFootprint);
    EXPECT_EQ(fp.name, "BGA-4");
    EXPECT_EQ(fp.description, "four balls");
    ASSERT_EQ(fp.pads.size(), 4u);
    const FootprintPad* b2 = fp.find_pad("B2");
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->shape, "roundrect");
    EXPECT_DOUBLE_EQ(b2->x, 0.5);
    EXPECT_DOUBLE_EQ(b2->height, 0.5);
    EXPECT_EQ(b2->layers, std::vector<std::string>{"F.Cu"});
    EXPECT_EQ(fp.find_pad("C1"), nullptr);
    ASSERT_EQ(fp.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(fp.lines[1].width, 0.12); // KiCad 7 writes widths inside stroke
    ASSERT_EQ(fp.circles.size(), 1u);
    EXPECT_DOUBLE_EQ(fp.circles[0].radius, 0.25);
    EXPECT_TRUE(fp.circles[0].filled);
    EXPECT_EQ(fp.texts[0].kind, "reference");
}

// A KiCad 5 file has module as its head, with the name and pad number as bare atoms rather than
// quoted strings. Both still read as a footprint named QFN with a pad numbered 1.
TEST(KicadFootprint, KiCad5ModulesAreFootprintsToo) {
    const Footprint fp = read_footprint("(module QFN (layer F.Cu) (tedit 0) (pad 1 smd rect (at 0 0) (size 1 "
                                        "0.3) (layers F.Cu F.Paste F.Mask)))");
    EXPECT_EQ(fp.name, "QFN");
    ASSERT_EQ(fp.pads.size(), 1u);
    EXPECT_EQ(fp.pads[0].number, "1");
}

// Pads are compared field by field, including their layer lists. Lines are compared only by count.
// The circle must come back with radius 0.25, so the writer must rebuild a centre and rim point
// from the stored radius.
TEST(KicadFootprint, WrittenFootprintReadsBackTheSame) {
    const Footprint fp = read_footprint(kFootprint);
    const Footprint again = read_footprint(write_footprint(fp));
    EXPECT_EQ(again.name, fp.name);
    EXPECT_EQ(again.tags, fp.tags);
    ASSERT_EQ(again.pads.size(), fp.pads.size());
    for (size_t i = 0; i < fp.pads.size(); ++i) {
        const FootprintPad& a = fp.pads[i];
        const FootprintPad& b = again.pads[i];
        EXPECT_EQ(std::tie(a.number, a.type, a.shape, a.x, a.y, a.width, a.height, a.layers),
                  std::tie(b.number, b.type, b.shape, b.x, b.y, b.width, b.height, b.layers));
    }
    EXPECT_EQ(again.lines.size(), fp.lines.size());
    ASSERT_EQ(again.circles.size(), 1u);
    EXPECT_DOUBLE_EQ(again.circles[0].radius, 0.25);
}

// Refusals: a symbol library head, and a missing or empty name. A pad without at or without size
// is refused, and so is a size with a zero or negative width. An unknown pad shape (star) or type
// (glued) is refused, as is a pad that stops after its type. A line missing end or layer, and a
// text missing at, are refused too.
TEST(KicadFootprint, RefusesWhatIsNotAFootprint) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"(kicad_symbol_lib (version 1))", "not a KiCad footprint"},
        {"(footprint)", "footprint name is missing"},
        {"(footprint \"\")", "without a name"},
        {"(footprint \"F\" (pad \"1\" smd circle (size 1 1)))", "a pad without at"},
        {"(footprint \"F\" (pad \"1\" smd circle (at 0 0)))", "a pad without size"},
        {"(footprint \"F\" (pad \"1\" smd circle (at 0 0) (size 0 1)))", "no positive size"},
        {"(footprint \"F\" (pad \"1\" smd circle (at 0 0) (size -1 1)))", "no positive size"},
        {"(footprint \"F\" (pad \"1\" smd star (at 0 0) (size 1 1)))", "not a pad shape"},
        {"(footprint \"F\" (pad \"1\" glued circle (at 0 0) (size 1 1)))", "not a pad type"},
        {"(footprint \"F\" (pad \"1\" smd))", "pad shape is missing"},
        {"(footprint \"F\" (fp_line (start 0 0) (layer F.Fab)))", "a line without end"},
        {"(footprint \"F\" (fp_line (start 0 0) (end 1 1)))", "a line without layer"},
        {"(footprint \"F\" (fp_text user \"t\" (layer F.Fab)))", "a text without at"},
    };
    for (const Case& c : cases) {
        try {
            read_footprint(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const KicadError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// number_text drops float noise: -7.565999999999999 becomes -7.566. A tiny negative such as
// -0.00001 prints as 0 with no minus sign, and a whole number prints with no decimal point. quote
// escapes quotes and backslashes and writes a newline as \n, and parsing the quoted text gives
// back the original string, newline included.
TEST(KicadWriting, NumbersAreShortAndTextsEscaped) {
    EXPECT_EQ(number_text(-7.565999999999999), "-7.566");
    EXPECT_EQ(number_text(2.54), "2.54");
    EXPECT_EQ(number_text(-0.00001), "0");
    EXPECT_EQ(number_text(35), "35");
    EXPECT_EQ(quote("a \"b\" \\ c\nd"), "\"a \\\"b\\\" \\\\ c\\nd\"");
    EXPECT_EQ(parse_sexpr("(x " + quote("a \"b\" \\ c\nd") + ")").items[1].text, "a \"b\" \\ c\nd");
}

} // namespace
