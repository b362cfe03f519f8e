/*
 * Turns a ball-grid package and its ball names into a footprint: body size comes from the
 * dimensions text, pitch from the package type, each ball name becomes a grid row and column, and
 * pads are centred on the origin from the grid's extent, with outlines, courtyard, pin-1 dot and
 * texts around the body.
 */
#include "hostkit/kicad/ball_grid_footprint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fmt/core.h>
#include <stdexcept>
#include <tuple>

namespace hostkit::kicad {

namespace {

// Twenty row letters, with I, O, Q, S, X and Z left out; a letter's index here is its row.
constexpr std::string_view kRowLetters = "ABCDEFGHJKLMNPRTUVWY";

struct Body {
    double width = 0, height = 0;
};

Body body_of(const DevicePackage& package) {
    Body body;
    char unit[8] = {};
    // All three fields must parse, the unit must be exactly mm and both sizes positive; the
    // negated tests also reject NaN.
    if (std::sscanf(package.dimensions.c_str(), "%lf x %lf %7s", &body.width, &body.height, unit) != 3 ||
        std::string(unit) != "mm" || !(body.width > 0) || !(body.height > 0))
        throw std::runtime_error("package " + package.id + ": dimensions \"" + package.dimensions +
                                 "\" are not \"W x H mm\"");
    return body;
}

// The ball pitch of the family's package types: FineLine BGA 1.0 mm, Ultra FineLine BGA 0.8 mm.
double pitch_of(const DevicePackage& package) {
    if (package.type_id == "F") return 1.0;
    if (package.type_id == "U") return 0.8;
    throw std::runtime_error("package " + package.id + ": no ball pitch known for package type \"" +
                             package.type_id + "\"");
}

// "FBGA1152" -> "FBGA-1152".
std::string dashed(const std::string& name) {
    const size_t digits = name.find_first_of("0123456789");
    // A name that starts with a digit or has none has no prefix to split off.
    if (digits == 0 || digits == std::string::npos)
        throw std::runtime_error("package name \"" + name + "\" has no ball count");
    return name.substr(0, digits) + "-" + name.substr(digits);
}

std::string mm(double value) {
    // {:g} drops trailing zeros, so 35.0 prints as 35 and 0.8 as 0.8.
    return fmt::format("{:g}", value);
}

} // namespace

std::string footprint_name(const std::string& vendor, const DevicePackage& package) {
    const Body body = body_of(package);
    return fmt::format("{}_{}_{}x{}mm_P{:.1f}mm", vendor, dashed(package.name), mm(body.width),
                       mm(body.height), pitch_of(package));
}

GridPosition grid_position(const std::string& ball) {
    size_t letters = 0;
    while (letters < ball.size() && ball[letters] >= 'A' && ball[letters] <= 'Z')
        ++letters;
    const auto bad = [&] { return std::runtime_error("\"" + ball + "\" is not a ball name"); };
    // One or two letters followed by one to three digits; anything else is rejected.
    if (letters == 0 || letters > 2 || letters == ball.size() || ball.size() - letters > 3) throw bad();
    int row = 0;
    for (size_t i = 0; i < letters; ++i) {
        const size_t index = kRowLetters.find(ball[i]);
        if (index == std::string_view::npos) throw bad();
        // A second letter counts whole blocks of twenty after the single letters: AA is row 20, AB
        // row 21, BA row 40.
        row = i == 0 ? static_cast<int>(index)
                     : (row + 1) * static_cast<int>(kRowLetters.size()) + static_cast<int>(index);
    }
    int column = 0;
    for (size_t i = letters; i < ball.size(); ++i) {
        if (ball[i] < '0' || ball[i] > '9') throw bad();
        column = column * 10 + (ball[i] - '0');
    }
    // Column numbers start at 1, so A0 is refused; B3 becomes row 1, column 2.
    if (column < 1) throw bad();
    return {row, column - 1};
}

Footprint make_footprint(const std::string& vendor, const DevicePackage& package,
                         const std::vector<std::string>& balls) {
    const Body body = body_of(package);
    const double pitch = pitch_of(package);
    Footprint fp;
    fp.name = footprint_name(vendor, package);
    fp.description = fmt::format("{} {}, {} x {} mm body, {} mm pitch, {} balls", vendor, package.description,
                                 mm(body.width), mm(body.height), mm(pitch), balls.size());
    fp.tags = "BGA " + package.type_name + " " + package.name;

    // The grid spans the outermost balls; a package without corner balls is centred all the same.
    int rows = 0, columns = 0;
    std::vector<std::pair<GridPosition, std::string>> places;
    for (const std::string& ball : balls) {
        places.emplace_back(grid_position(ball), ball);
        // The extent comes from the largest row and column seen, not from the ball count.
        rows = std::max(rows, places.back().first.row + 1);
        columns = std::max(columns, places.back().first.column + 1);
    }
    // Pads row by row, as a person reads the ball map.
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.row, a.first.column) < std::tie(b.first.row, b.first.column);
    });
    // The centre distance between the outermost balls must stay inside the body, in width and
    // height separately.
    if ((columns - 1) * pitch >= body.width || (rows - 1) * pitch >= body.height)
        throw std::runtime_error("package " + package.id + ": the ball grid does not fit its body");
    // Pad diameter follows the pitch: 0.45 mm at 1.0 mm, 0.4 mm otherwise.
    const double pad = pitch == 1.0 ? 0.45 : 0.4;
    for (const auto& [place, ball] : places) {
        FootprintPad p;
        p.number = ball;
        // Subtracting half the span centres the grid: with 35 columns at 1.0 mm, column 0 sits at
        // -17 and column 34 at +17.
        p.x = (place.column - (columns - 1) / 2.0) * pitch;
        p.y = (place.row - (rows - 1) / 2.0) * pitch;
        p.width = p.height = pad;
        p.layers = {"F.Cu", "F.Paste", "F.Mask"};
        fp.pads.push_back(std::move(p));
    }

    const double x = body.width / 2, y = body.height / 2, cut = 1.0;
    const auto outline = [&](double grow, const std::string& layer, double width) {
        // The corner cut grows with the outline, so the silk copy, 0.11 mm outside, cuts 1.044 mm
        // along each edge.
        const double gx = x + grow, gy = y + grow, c = cut + grow * 0.4;
        fp.lines.push_back({-gx + c, -gy, gx, -gy, width, layer});
        fp.lines.push_back({gx, -gy, gx, gy, width, layer});
        fp.lines.push_back({gx, gy, -gx, gy, width, layer});
        fp.lines.push_back({-gx, gy, -gx, -gy + c, width, layer});
        fp.lines.push_back({-gx, -gy + c, -gx + c, -gy, width, layer}); // ball A1's corner
    };
    outline(0, "F.Fab", 0.1);
    outline(0.11, "F.SilkS", 0.12);
    // The courtyard is a square 1 mm beyond the larger half-size, rounded up to 0.01 mm: a 35 x 35
    // mm body gives ±18.5.
    const double court = std::ceil((std::max(x, y) + 1.0) * 100) / 100;
    fp.lines.push_back({-court, -court, court, -court, 0.05, "F.CrtYd"});
    fp.lines.push_back({court, -court, court, court, 0.05, "F.CrtYd"});
    fp.lines.push_back({court, court, -court, court, 0.05, "F.CrtYd"});
    fp.lines.push_back({-court, court, -court, -court, 0.05, "F.CrtYd"});
    // The dot lies outside ball A1's corner, 0.6 mm beyond the body on both axes.
    fp.circles.push_back({-x - 0.6, -y - 0.6, 0.25, 0.12, true, "F.SilkS"}); // pin 1 dot
    fp.texts.push_back({"reference", "REF**", 0, -court - 1.0, "F.SilkS"});
    fp.texts.push_back({"value", fp.name, 0, court + 1.0, "F.Fab"});
    fp.texts.push_back({"user", "${REFERENCE}", 0, 0, "F.Fab"});
    return fp;
}

} // namespace hostkit::kicad
