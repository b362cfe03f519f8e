// The KiCad libraries the build writes into the plug-in's library folder, read with the host kit's
// strict readers and held against what the plug-in's drivers answer through dispatch.
#include "../support/plugin_suite.h"
#include "../support/read_file.h"
#include "hostkit/kicad/device_component.h"
#include "hostkit/kicad/footprint.h"
#include "hostkit/kicad/symbol_library.h"
#include "platform/dispatch_call.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gmock/gmock.h>
#include <map>
#include <set>

namespace {

using namespace hostkit::kicad;
using ::testing::UnorderedElementsAreArray;

constexpr com::DISPID kGetDeviceName = 0x7AE54;
constexpr com::DISPID kGetLibraryName = 0x7AE58;
constexpr com::DISPID kGetVendorName = 0x7AE6F;
constexpr com::DISPID kGetDevicePinCount = 0x7AE71;
constexpr com::DISPID kGetDevicePin = 0x7AE73;
constexpr com::DISPID kGetPinNumber = 0x7AEE5;
constexpr com::DISPID kGetIOBank = 0x7AEE6;

// One ball as the driver reports it: its number and its I/O bank, which is empty for balls outside
// a bank.
struct Ball {
    std::string number, bank;
};

class KicadLibrary : public test_support::PluginSuite {
protected:
    // Runs once for the suite. The base setup comes first because Driver needs the plugin. Driver
    // 0's vendor and library names then locate the build's library files, and the symbol library
    // is parsed once for all tests.
    static void SetUpTestSuite() {
        PluginSuite::SetUpTestSuite();
        const com::DispatchPtr driver = Driver(0);
        files = new LibraryFiles(library_files(std::string(TARSEN_BUILD_DIR) + "/Library",
                                               com::Call<std::string>(driver.get(), kGetVendorName),
                                               com::Call<std::string>(driver.get(), kGetLibraryName)));
        library = new SymbolLibrary(read_symbol_library(test_support::ReadFile(files->symbol_library)));
    }
    // Frees the objects in reverse order of creation, then runs the base teardown.
    static void TearDownTestSuite() {
        delete library;
        delete files;
        PluginSuite::TearDownTestSuite();
    }

    // Asks the driver for its pin count, then fetches each pin by row and reads its number and
    // bank through dispatch.
    static std::vector<Ball> Balls(com::IDispatch* driver) {
        std::vector<Ball> balls;
        const int32_t count = com::Call<int32_t>(driver, kGetDevicePinCount);
        for (int32_t row = 0; row < count; ++row) {
            const com::DispatchPtr pin = com::Call<com::DispatchPtr>(driver, kGetDevicePin, row);
            balls.push_back({com::Call<std::string>(pin.get(), kGetPinNumber),
                             com::Call<std::string>(pin.get(), kGetIOBank)});
        }
        return balls;
    }

    // A footprint reference reads "nickname:name", so "LIB:FP" with nickname LIB maps to
    // footprint_folder/FP.kicad_mod. A missing colon or another nickname gives "", which then
    // fails the is_regular_file check.
    static std::string FootprintPath(const std::string& reference) {
        const size_t colon = reference.find(':');
        if (colon == std::string::npos || reference.substr(0, colon) != files->nickname) return "";
        return files->footprint_folder + "/" + reference.substr(colon + 1) + ".kicad_mod";
    }

    // Shared by every test in the suite. SetUpTestSuite creates it and TearDownTestSuite frees it.
    static inline LibraryFiles* files = nullptr;
    static inline SymbolLibrary* library = nullptr;
};

// A unit's caption is its first text. The first unit with that caption is returned, or null if
// there is none.
const SymbolUnit* UnitCaptioned(const Symbol& symbol, const std::string& caption) {
    for (const SymbolUnit& unit : symbol.units)
        if (!unit.texts.empty() && unit.texts[0].text == caption) return &unit;
    return nullptr;
}

std::vector<std::string> PinNumbers(const SymbolUnit& unit) {
    std::vector<std::string> numbers;
    for (const SymbolPin& pin : unit.pins)
        numbers.push_back(pin.number);
    return numbers;
}

bool OnGrid(double value) {
    // Symbol pins must lie on the 2.54 mm grid: 5.08 is 2 steps and passes, while 1.27 is half a
    // step and fails. The 1e-6-step tolerance absorbs decimal rounding.
    const double steps = value / 2.54;
    return std::abs(steps - std::round(steps)) < 1e-6;
}

TEST_F(KicadLibrary, EveryVariantHasASymbolWithEveryBallOnceAndAFootprintWithEveryBallOnce) {
    // There is one symbol per driver, derived symbols included.
    const int32_t count = plugin->driver_count();
    ASSERT_EQ(library->symbols.size(), static_cast<size_t>(count));
    std::map<std::string, std::vector<std::string>> footprint_balls;
    for (int32_t index = 0; index < count; ++index) {
        const com::DispatchPtr driver = Driver(static_cast<uint32_t>(index));
        const std::string name = com::Call<std::string>(driver.get(), kGetDeviceName);
        SCOPED_TRACE(name);
        std::vector<std::string> balls;
        for (const Ball& ball : Balls(driver.get()))
            balls.push_back(ball.number);

        // resolved must bring the drawn units even for a variant that extends another, since every
        // ball is looked for among its pins.
        const Symbol symbol = library->resolved(name);
        EXPECT_EQ(symbol.property("Value"), name);
        EXPECT_EQ(symbol.property("Reference"), "U");
        std::vector<std::string> pins;
        for (const SymbolUnit& unit : symbol.units)
            for (const std::string& number : PinNumbers(unit))
                pins.push_back(number);
        EXPECT_THAT(pins, UnorderedElementsAreArray(balls)); // each ball exactly once

        const std::string path = FootprintPath(symbol.property("Footprint"));
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << symbol.property("Footprint");
        // Each footprint file is read once. Later variants on the same package are checked against
        // the cached pad numbers.
        auto known = footprint_balls.find(path);
        if (known == footprint_balls.end()) {
            std::vector<std::string> pads;
            for (const FootprintPad& pad : read_footprint(test_support::ReadFile(path)).pads)
                pads.push_back(pad.number);
            known = footprint_balls.emplace(path, pads).first;
        }
        EXPECT_THAT(known->second, UnorderedElementsAreArray(balls));
    }
    EXPECT_EQ(footprint_balls.size(), 4u); // one footprint per package
    // The folder must hold exactly four entries, those footprints and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files->footprint_folder), {}), 4);
}

TEST_F(KicadLibrary, VariantsSharingTheirBallsDeriveFromOneDrawnSymbol) {
    size_t drawn = 0;
    for (const Symbol& symbol : library->symbols) {
        // An empty extends marks a drawn symbol, the only kind that carries units.
        if (symbol.extends.empty()) {
            ++drawn;
            EXPECT_GT(symbol.unit_count(), 3) << symbol.name;
        } else {
            EXPECT_TRUE(symbol.units.empty()) << symbol.name;
            // Derivation is one level deep: the base of a derived symbol must itself be drawn.
            EXPECT_TRUE(library->find(symbol.extends)->extends.empty()) << symbol.name;
        }
    }
    EXPECT_EQ(drawn, 16u); // one per boundary-scan description
}

TEST_F(KicadLibrary, UnitsAreTheBanksTransceiversConfigurationAndPower) {
    const com::DispatchPtr driver =
        Driver(static_cast<uint32_t>(plugin->driver_count() - 1)); // a 1152-ball part
    const std::string name = com::Call<std::string>(driver.get(), kGetDeviceName);
    const Symbol symbol = library->resolved(name);
    std::map<std::string, std::vector<std::string>> banks;
    for (const Ball& ball : Balls(driver.get()))
        if (!ball.bank.empty()) banks["Bank " + ball.bank].push_back(ball.number);
    EXPECT_GE(banks.size(), 12u);
    for (const auto& [caption, balls] : banks) {
        const SymbolUnit* unit = UnitCaptioned(symbol, caption);
        ASSERT_NE(unit, nullptr) << caption;
        // Each bank unit must hold exactly that bank's balls.
        EXPECT_THAT(PinNumbers(*unit), UnorderedElementsAreArray(balls)) << caption;
    }

    const SymbolUnit* configuration = UnitCaptioned(symbol, "Configuration");
    ASSERT_NE(configuration, nullptr);
    std::map<std::string, std::string> tap;
    // A TAP pin missing from the unit reads as an empty type through map's operator[], so its
    // check fails rather than crashing.
    for (const SymbolPin& pin : configuration->pins)
        tap[pin.name] = pin.type;
    EXPECT_EQ(tap["TCK"], "input");
    EXPECT_EQ(tap["TMS"], "input");
    EXPECT_EQ(tap["TDI"], "input");
    EXPECT_EQ(tap["TDO"], "output");

    const SymbolUnit* transceivers = UnitCaptioned(symbol, "Transceivers");
    ASSERT_NE(transceivers, nullptr);
    // rfind with position 0 works as a starts-with test, so only pins named GXB_TX... may be
    // outputs.
    for (const SymbolPin& pin : transceivers->pins)
        EXPECT_EQ(pin.type, pin.name.rfind("GXB_TX", 0) == 0 ? "output" : "input") << pin.name;

    size_t power_units = 0;
    for (const SymbolUnit& unit : symbol.units) {
        // Only units whose caption starts with "Power" are counted.
        if (unit.texts.empty() || unit.texts[0].text.rfind("Power", 0) != 0) continue;
        ++power_units;
        EXPECT_LE(unit.pins.size(), 100u);
        for (const SymbolPin& pin : unit.pins)
            EXPECT_TRUE(pin.type == "power_in" || (pin.type == "no_connect" && pin.name == "NC"))
                << pin.number;
    }
    EXPECT_GT(power_units, 1u);
    // Banks, plus Transceivers and Configuration, plus the power units, must account for every
    // unit, so no other unit may exist.
    EXPECT_EQ(static_cast<size_t>(symbol.unit_count()), banks.size() + 2 + power_units);
}

TEST_F(KicadLibrary, PinsSitOnTheGridOnTheBodyEdgeAndNeverOnEachOther) {
    for (const Symbol& symbol : library->symbols) {
        // Derived symbols have no units of their own to check.
        if (!symbol.extends.empty()) continue;
        SCOPED_TRACE(symbol.name);
        for (const SymbolUnit& unit : symbol.units) {
            ASSERT_EQ(unit.rectangles.size(), 1u);
            const SymbolRectangle& body = unit.rectangles[0];
            std::set<std::pair<long, long>> places;
            for (const SymbolPin& pin : unit.pins) {
                EXPECT_TRUE(OnGrid(pin.x) && OnGrid(pin.y)) << pin.number;
                // Positions rounded to 0.01 mm must be unique, so that no two pins overlap.
                EXPECT_TRUE(places.insert({std::lround(pin.x * 100), std::lround(pin.y * 100)}).second)
                    << pin.number;
                // A pin at angle 0 points right, with its inner end at x + length on the body's
                // left edge x1. Any other pin ends at x - length on the right edge x2.
                const double inner = pin.angle == 0 ? pin.x + pin.length : pin.x - pin.length;
                EXPECT_NEAR(inner, pin.angle == 0 ? body.x1 : body.x2, 1e-6) << pin.number;
                // The pin must lie strictly inside the body's y range, with y1 above y2.
                EXPECT_TRUE(pin.y < body.y1 && pin.y > body.y2) << pin.number;
            }
        }
    }
}

TEST_F(KicadLibrary, FootprintsPutTheBallsOnTheirPitchWithTheA1CornerMarked) {
    for (const auto& entry : std::filesystem::directory_iterator(files->footprint_folder)) {
        const Footprint fp = read_footprint(test_support::ReadFile(entry.path().string()));
        SCOPED_TRACE(fp.name);
        EXPECT_EQ(entry.path().stem().string(), fp.name);
        // The pitch comes from the name: "_P0.8mm" means 0.8, and anything else means 1.0.
        const double pitch = fp.name.find("_P0.8mm") != std::string::npos ? 0.8 : 1.0;
        const size_t dash = fp.name.find('-');
        // stoul stops at the underscore, so "Altera_FBGA-1152_35x35mm_P1.0mm" gives 1152.
        EXPECT_EQ(fp.pads.size(), std::stoul(fp.name.substr(dash + 1))) << "ball count in the name";
        // Packages without corner balls have no A1: its place is the grid's top-left corner all the same.
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        std::set<std::pair<long, long>> places;
        for (const FootprintPad& pad : fp.pads) {
            left = std::min(left, pad.x), right = std::max(right, pad.x);
            top = std::min(top, pad.y), bottom = std::max(bottom, pad.y);
            // Rounding to micrometres catches two pads placed at one spot.
            EXPECT_TRUE(places.insert({std::lround(pad.x * 1000), std::lround(pad.y * 1000)}).second)
                << pad.number;
        }
        const FootprintPad* a2 = fp.find_pad("A2");
        const FootprintPad* b1 = fp.find_pad("B1");
        ASSERT_TRUE(a2 && b1);
        EXPECT_NEAR(a2->x, left + pitch, 1e-9); // row A along the top, column 1 on the left
        EXPECT_NEAR(a2->y, top, 1e-9);
        EXPECT_NEAR(b1->x, left, 1e-9);
        EXPECT_NEAR(b1->y, top + pitch, 1e-9);
        // In a centred grid the opposite extents cancel, for example ±16.5 for 34 columns at 1.0
        // mm.
        EXPECT_NEAR(right + left, 0, 1e-9); // centred
        EXPECT_NEAR(bottom + top, 0, 1e-9);
        // The dot on the silk screen lies outside the grid, by ball A1's corner and no other.
        ASSERT_EQ(fp.circles.size(), 1u);
        const FootprintCircle& dot = fp.circles[0];
        EXPECT_EQ(dot.layer, "F.SilkS");
        // The dot lies up and left of every pad.
        EXPECT_LT(dot.cx, left);
        EXPECT_LT(dot.cy, top);
        // The loop below requires the dot to be nearer the top-left corner of the grid than any of
        // the other three corners.
        const auto distance = [&](double x, double y) { return std::hypot(x - dot.cx, y - dot.cy); };
        for (const auto& [x, y] : {std::pair{right, top}, std::pair{left, bottom}, std::pair{right, bottom}})
            EXPECT_LT(distance(left, top), distance(x, y));
    }
}

} // namespace
