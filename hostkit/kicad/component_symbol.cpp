/*
 * Builds a schematic symbol from a device's balls: plan_units sorts them into units (one per I/O
 * bank in order of first appearance, then transceivers, the remaining pins and as many power units
 * as the supply balls need), draw_unit lays each unit's pins in two columns on the 2.54 mm grid
 * around a box, and pin_name and pin_type label each pin. The plans hold pointers into the
 * component's balls, so the component must outlive them.
 */
#include "hostkit/kicad/component_symbol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace hostkit::kicad {

namespace {

constexpr double kGrid = 2.54; // pins sit on the 100 mil grid
constexpr double kPinLength = 5.08;
constexpr double kCharWidth = 1.27; // a 1.27 mm font, generously

std::string p_or_n(bool positive) {
    return positive ? "p" : "n";
}

// The number of a pair name "9T" without its direction letter.
std::string channel(const std::string& pair) {
    std::string digits = pair;
    // Only trailing non-digits are stripped: "9T" gives "9", and a name without digits gives an
    // empty string.
    while (!digits.empty() && !(digits.back() >= '0' && digits.back() <= '9'))
        digits.pop_back();
    return digits;
}

bool is_transceiver(const DeviceBall& ball) {
    return ball.bank.empty() && (ball.hdiff_p || ball.hdiff_n);
}

bool is_power(const DeviceBall& ball) {
    return ball.port_kind == "power" || ball.port_kind == "ground" || ball.port == "NC";
}

// Order of pins inside a bank or the transceiver unit, as a person looks them up: differential pairs by
// direction and channel (p before n), then clock pairs, then the single pins, each by ball.
auto pin_order(const DeviceBall* ball) {
    // Group 0 holds differential pairs, 1 clock pairs, 2 single pins; a ball with a clock pair
    // counts as a clock pair.
    const int group = !ball->clock_pair.empty() ? 1 : ball->pair.empty() ? 2 : 0;
    const std::string number = !ball->clock_pair.empty() ? ball->clock_pair : channel(ball->pair);
    const int channel_number = number.empty() ? 0 : std::stoi(number);
    const bool negative = ball->diff_n || ball->hdiff_n || ball->clock_n;
    // Tuples compare field by field: receive pins before transmit, channel 2 before 10 as numbers,
    // p before n, then the ball name.
    return std::make_tuple(group, ball->transmit, channel_number, negative, ball->number);
}

// Ball names in the order of the ball map: row letters, then the column as a number ("U9" before "U19").
bool ball_before(const DeviceBall* a, const DeviceBall* b) {
    const auto split = [](const std::string& ball) {
        const size_t digits = ball.find_first_of("0123456789");
        const std::string row = ball.substr(0, digits);
        const int column = digits == std::string::npos ? 0 : std::atoi(ball.c_str() + digits);
        // Shorter row prefixes sort first, so Y5 comes before AA1, and the column compares as a
        // number.
        return std::make_tuple(row.size(), row, column);
    };
    return split(a->number) < split(b->number);
}

double snap_up(double value, double step) {
    return std::ceil(value / step - 1e-9) * step;
}

SymbolUnit draw_unit(const SymbolUnitPlan& plan, int number) {
    SymbolUnit unit;
    unit.number = number;
    // The left column takes the extra pin when the count is odd: seven pins put four on the left
    // and three on the right.
    const size_t left = (plan.balls.size() + 1) / 2;
    const size_t rows = std::max<size_t>(left, 1);
    size_t widest_left = 0, widest_right = 0;
    // Width comes from the longest names per side plus one grid, or half the caption: names of 10
    // and 8 characters give 13.97, snapped up to 15.24.
    for (size_t i = 0; i < plan.balls.size(); ++i) {
        size_t& widest = i < left ? widest_left : widest_right;
        widest = std::max(widest, pin_name(*plan.balls[i]).size());
    }
    // Even multiples of the grid keep both pin columns on it.
    const double half_width = snap_up(std::max<double>((widest_left + widest_right) * kCharWidth / 2 + kGrid,
                                                       plan.caption.size() * kCharWidth / 2),
                                      kGrid);
    // Integer division keeps top on the grid: four rows give top 2.54 and the last row at -5.08.
    const double top = kGrid * static_cast<double>((rows - 1) / 2); // centred on the origin
    for (size_t i = 0; i < plan.balls.size(); ++i) {
        const DeviceBall& ball = *plan.balls[i];
        SymbolPin pin;
        pin.type = pin_type(ball);
        pin.name = pin_name(ball);
        pin.number = ball.number;
        pin.length = kPinLength;
        const bool on_left = i < left;
        const size_t row = on_left ? i : i - left;
        // Left pins point right (angle 0) and right pins point left (180), each toward the box.
        pin.x = on_left ? -half_width - kPinLength : half_width + kPinLength;
        pin.y = top - kGrid * static_cast<double>(row);
        pin.angle = on_left ? 0 : 180;
        unit.pins.push_back(std::move(pin));
    }
    const double bottom = top - kGrid * static_cast<double>(rows - 1);
    // The box reaches one grid above the first row and below the last; the caption sits one grid
    // above the box.
    unit.rectangles.push_back({-half_width, top + kGrid, half_width, bottom - kGrid});
    unit.texts.push_back({plan.caption, 0, top + 2 * kGrid});
    return unit;
}

void add_properties(Symbol& symbol, const DeviceComponent& component, const std::string& footprint) {
    symbol.properties = {
        {"Reference", "U"},
        {"Value", component.name},
        {"Footprint", footprint},
        {"Datasheet", ""},
        {"ki_locked", ""},
        {"ki_keywords", component.vendor + " " + component.family + " " + component.package.name},
        {"ki_description",
         component.description + ", " + component.package.description + ", " + component.package.dimensions},
    };
}

} // namespace

std::string pin_name(const DeviceBall& ball) {
    if (!ball.bank.empty()) {
        // Clock pins in banks whose names start with QL are REFCLK, others CLK: pair 2 with
        // clock_p set gives CLK2p.
        if (!ball.clock_pair.empty())
            return (ball.bank.rfind("QL", 0) == 0 ? "REFCLK" : "CLK") + ball.clock_pair +
                   p_or_n(ball.clock_p);
        // A receive pair 5 without diff_p gives DIFFIO_RX5n.
        if (!ball.pair.empty())
            return std::string("DIFFIO_") + (ball.transmit ? "TX" : "RX") + channel(ball.pair) +
                   p_or_n(ball.diff_p);
        return "IO";
    }
    if (is_transceiver(ball))
        return std::string("GXB_") + (ball.transmit ? "TX" : "RX") + channel(ball.pair) +
               p_or_n(ball.hdiff_p);
    return ball.port;
}

std::string pin_type(const DeviceBall& ball) {
    // Checks run in order, so an NC ball is no_connect whatever else it carries, and power or
    // ground wins over transceiver.
    if (ball.port == "NC") return "no_connect";
    if (ball.port_kind == "power" || ball.port_kind == "ground") return "power_in";
    if (is_transceiver(ball)) return ball.transmit ? "output" : "input";
    if (ball.input_only || ball.direction == "input") return "input";
    if (ball.direction == "output") return "output";
    return "bidirectional";
}

std::vector<SymbolUnitPlan> plan_units(const DeviceComponent& component) {
    std::vector<SymbolUnitPlan> units;
    SymbolUnitPlan transceivers{"Transceivers", {}}, configuration{"Configuration", {}};
    std::vector<const DeviceBall*> power, ground, unconnected;
    for (const DeviceBall& ball : component.balls) {
        // Each ball lands in exactly one place: its bank, the transceivers, power, ground or
        // unconnected, else configuration.
        if (!ball.bank.empty()) {
            const std::string caption = "Bank " + ball.bank;
            auto unit =
                std::find_if(units.begin(), units.end(), [&](const auto& u) { return u.caption == caption; });
            // Bank units appear in the order their first ball appears.
            if (unit == units.end()) unit = units.insert(units.end(), SymbolUnitPlan{caption, {}});
            unit->balls.push_back(&ball);
        } else if (is_transceiver(ball)) {
            transceivers.balls.push_back(&ball);
        } else if (is_power(ball)) {
            (ball.port == "NC" ? unconnected : ball.port_kind == "power" ? power : ground).push_back(&ball);
        } else {
            configuration.balls.push_back(&ball);
        }
    }
    // Bank and transceiver pins take pin_order; configuration pins keep the component's order, and
    // supply pins sort by ball name.
    for (SymbolUnitPlan& unit : units)
        std::stable_sort(unit.balls.begin(), unit.balls.end(), [](const DeviceBall* a, const DeviceBall* b) {
            return pin_order(a) < pin_order(b);
        });
    std::stable_sort(transceivers.balls.begin(), transceivers.balls.end(),
                     [](const DeviceBall* a, const DeviceBall* b) { return pin_order(a) < pin_order(b); });
    for (SymbolUnitPlan* unit : {&transceivers, &configuration})
        if (!unit->balls.empty()) units.push_back(std::move(*unit));
    for (auto* group : {&power, &ground, &unconnected})
        std::stable_sort(group->begin(), group->end(), ball_before);
    // Power, then ground, then unconnected balls are cut into units of kPowerUnitPins; with none,
    // no power unit is made.
    std::vector<const DeviceBall*> supply = power;
    supply.insert(supply.end(), ground.begin(), ground.end());
    supply.insert(supply.end(), unconnected.begin(), unconnected.end());
    const size_t chunks = (supply.size() + kPowerUnitPins - 1) / kPowerUnitPins;
    for (size_t chunk = 0; chunk < chunks; ++chunk) {
        // A single unit is just Power; several are numbered Power 1, Power 2 and so on, the last
        // holding the remainder.
        SymbolUnitPlan unit{chunks == 1 ? "Power" : "Power " + std::to_string(chunk + 1), {}};
        const size_t end = std::min(supply.size(), (chunk + 1) * kPowerUnitPins);
        unit.balls.assign(supply.begin() + static_cast<std::ptrdiff_t>(chunk * kPowerUnitPins),
                          supply.begin() + static_cast<std::ptrdiff_t>(end));
        units.push_back(std::move(unit));
    }
    return units;
}

Symbol make_symbol(const DeviceComponent& component, const std::string& footprint) {
    Symbol symbol;
    symbol.name = component.name;
    add_properties(symbol, component, footprint);
    int number = 0;
    for (const SymbolUnitPlan& plan : plan_units(component))
        symbol.units.push_back(draw_unit(plan, ++number));
    return symbol;
}

Symbol make_derived_symbol(const DeviceComponent& component, const std::string& base,
                           const std::string& footprint) {
    Symbol symbol;
    symbol.name = component.name;
    // No units are drawn here; the symbol names base in extends and carries only its own
    // properties.
    symbol.extends = base;
    add_properties(symbol, component, footprint);
    return symbol;
}

} // namespace hostkit::kicad
