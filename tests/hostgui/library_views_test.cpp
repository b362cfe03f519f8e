// The symbol unit view and the footprint view on the family's own libraries: what they draw for the
// marks the plug-in sets, and the selection a person's click reports.
#include "../forms/offscreen_app.h"
#include "../support/read_file.h"
#include "footprint_view.h"
#include "hostkit/kicad/footprint.h"
#include "hostkit/kicad/symbol_library.h"
#include "symbol_unit_view.h"

#include <QImage>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace hostkit;

// The family's library path without an extension. The symbol reader adds ".kicad_sym" and the
// footprint reader adds ".pretty/NAME.kicad_mod".
const std::string kLibrary = std::string(TARSEN_BUILD_DIR) + "/Library/Altera/Altera Arria II GX";

// Pictures go beside the test binary's build folder, to be looked at.
std::string PicturePath(const std::string& name) {
    // create_directories does nothing when the folder already exists, so every call can make sure
    // of it. Files saved with the same name overwrite the last run's.
    const std::string folder = std::string(TARSEN_BUILD_DIR) + "/tests/hostgui/pictures";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// The image that is returned is the one that was saved, so the pixels a test measures are the
// pixels in the picture file.
QImage Render(QWidget& widget, const std::string& picture) {
    widget.resize(widget.sizeHint());
    widget.show();
    QImage image = widget.grab().toImage();
    image.save(QString::fromStdString(PicturePath(picture)));
    return image;
}

// Counts pixels near a colour in a square around a point.
int PixelsNear(const QImage& image, QPointF at, int radius, QColor colour) {
    // The square is 2*radius+1 pixels on a side, so radius 4 covers 81 pixels and radius 2 covers
    // 25. Points off the image are skipped, and a pixel counts when each channel is within 39 of
    // the target.
    int count = 0;
    for (int y = int(at.y()) - radius; y <= int(at.y()) + radius; ++y)
        for (int x = int(at.x()) - radius; x <= int(at.x()) + radius; ++x) {
            if (!image.rect().contains(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

class LibraryViews : public ::testing::Test, public forms_test::AppFirst {
protected:
    // Each call reads and parses the whole symbol library again, then resolves the named symbol.
    static kicad::Symbol Symbol(const std::string& name) {
        return kicad::read_symbol_library(test_support::ReadFile(kLibrary + ".kicad_sym")).resolved(name);
    }
    static kicad::Footprint Footprint(const std::string& name) {
        return kicad::read_footprint(test_support::ReadFile(kLibrary + ".pretty/" + name + ".kicad_mod"));
    }
};

// The first pin is highlighted and renamed, and the second is only selected. After marks_changed,
// red must appear at the first pin and none at the second.
TEST_F(LibraryViews, SymbolUnitShowsHighlightedPinsInTheirColourAndTheLabels) {
    SymbolUnitView view;
    view.set_unit(Symbol("EP2AGX45CU17C4"), 1);
    ASSERT_GT(view.pins().size(), 10u);
    const kicad::SymbolPin& first = view.pins()[0];
    const kicad::SymbolPin& second = view.pins()[1];
    view.marks().highlight("," + first.number, 255);
    view.marks().rename(first.number + "=led0|" + second.number + "=led1");
    view.marks().select("," + second.number);
    view.marks_changed();
    const QImage image = Render(view, "symbol_bank_3a.png");
    const QColor red(255, 0, 0);
    EXPECT_GT(PixelsNear(image, view.pin_point(first), 4, red), 3);
    EXPECT_EQ(PixelsNear(image, view.pin_point(second), 4, red), 0);
}

// After show_only, the outline colour must appear only at the kept pin. pin_at must find nothing
// where the other pin would be and must find the kept pin at its own point.
TEST_F(LibraryViews, ShowOnlyLeavesTheOtherPinsUndrawnAndUnclickable) {
    SymbolUnitView view;
    view.set_unit(Symbol("EP2AGX45CU17C4"), 1);
    view.resize(view.sizeHint());
    const kicad::SymbolPin& kept = view.pins()[2];
    const kicad::SymbolPin& gone = view.pins()[3];
    view.marks().show_only("," + kept.number);
    view.marks_changed();
    const QImage image = Render(view, "symbol_show_only.png");
    const QColor outline(132, 0, 0);
    EXPECT_GT(PixelsNear(image, view.pin_point(kept), 3, outline), 0);
    EXPECT_EQ(PixelsNear(image, view.pin_point(gone), 3, outline), 0);
    EXPECT_EQ(view.pin_at(view.pin_point(gone)), nullptr);
    EXPECT_EQ(view.pin_at(view.pin_point(kept))->number, kept.number);
}

// A plain click selects a, a Ctrl click adds b, and a click at (2, 2) away from the pins clears
// the selection. Each change is reported once, three reports in all.
TEST_F(LibraryViews, ClicksOnSymbolPinsReportTheSelection) {
    SymbolUnitView view;
    view.set_unit(Symbol("EP2AGX260FF35C4"), 1);
    view.resize(view.sizeHint());
    view.show();
    std::vector<std::string> reported;
    view.on_selection = [&](const std::string& list) { reported.push_back(list); };
    const kicad::SymbolPin& a = view.pins()[0];
    const kicad::SymbolPin& b = view.pins()[5];
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.pin_point(a).toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, view.pin_point(b).toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 2));
    // The expected list joins the two numbers in string order, so "10" comes before "9".
    const std::string both = a.number < b.number ? a.number + "," + b.number : b.number + "," + a.number;
    EXPECT_EQ(reported, (std::vector<std::string>{a.number, both, ""}));
}

// A1 is highlighted red while W18 keeps the plain pad colour. After show_only hides W18, a click
// on the same point must report an empty selection.
TEST_F(LibraryViews, FootprintShowsHighlightedBallsAndReportsClickedOnes) {
    FootprintView view;
    view.set_footprint(Footprint("Altera_UBGA-358_17x17mm_P0.8mm"));
    const kicad::FootprintPad* a1 = view.footprint().find_pad("A1");
    const kicad::FootprintPad* w18 = view.footprint().find_pad("W18");
    ASSERT_TRUE(a1 && w18);
    view.marks().highlight(",A1", 255);
    view.marks_changed();
    const QImage image = Render(view, "footprint_ubga358.png");
    // Needs more than 10 of the 25 pixels around the ball in the expected colour.
    EXPECT_GT(PixelsNear(image, view.pad_point(*a1), 2, QColor(255, 0, 0)), 10);
    EXPECT_GT(PixelsNear(image, view.pad_point(*w18), 2, QColor(194, 166, 74)), 10);

    std::string reported = "none";
    view.on_selection = [&](const std::string& list) { reported = list; };
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.pad_point(*w18).toPoint());
    EXPECT_EQ(reported, "W18");
    view.marks().show_only(",A1");
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.pad_point(*w18).toPoint());
    EXPECT_EQ(reported, ""); // a hidden ball is not there to be clicked
}

// Draws the footprint with the most pads, checking that all 1152 are read and the last one is
// drawn. It also draws the symbol's last unit, which unit_count gives as its number.
TEST_F(LibraryViews, LargestFootprintAndPowerUnitDraw) {
    FootprintView footprint;
    footprint.set_footprint(Footprint("Altera_FBGA-1152_35x35mm_P1.0mm"));
    footprint.resize(footprint.sizeHint());
    const QImage board = Render(footprint, "footprint_fbga1152.png");
    ASSERT_EQ(footprint.footprint().pads.size(), 1152u);
    const kicad::FootprintPad& last = footprint.footprint().pads.back(); // the bottom right corner
    EXPECT_GT(PixelsNear(board, footprint.pad_point(last), 2, QColor(194, 166, 74)), 3);

    SymbolUnitView symbol;
    const kicad::Symbol part = Symbol("EP2AGX260FF35C4");
    symbol.set_unit(part, part.unit_count());
    const QImage image = Render(symbol, "symbol_power.png");
    EXPECT_GT(PixelsNear(image, symbol.pin_point(symbol.pins()[0]), 4, QColor(132, 0, 0)), 0);
}

} // namespace
