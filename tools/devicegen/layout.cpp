// One die bonded into one package: which ball carries which pad, the boundary register with its port and
// ball names, the scan pins and the pin-table rows.
#include "devicegen.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace devicegen {
namespace {

// Bit flags ORed into PinRow::options, each pad type picking its own mix: a positive transmit
// member of a differential channel gets IO | DiffP | Transmit, that is 1 + 128 + 2048 = 2177.
enum Option : unsigned {
    IO = 1u << 0,
    CLK = 1u << 2,
    Special = 1u << 3,
    InputOnly = 1u << 4,
    DiffP = 1u << 7,
    DiffN = 1u << 8,
    HDiffP = 1u << 9,
    HDiffN = 1u << 10,
    Transmit = 1u << 11,
    Receive = 1u << 12,
    ClkDiffP = 1u << 13,
    ClkDiffN = 1u << 14,
    DLL = 1u << 15,
};

// What a ball carries for one die.
struct Role {
    // A Pad role points into Die::pads and takes the pad's role text as its name. Transceiver and
    // Refclk roles point at their Quad and get names built in BuildLayout, so placements and chain
    // sites can find every role by name.
    enum Kind { Pad, Transceiver, Refclk } kind = Pad;
    const devicegen::Pad* pad = nullptr;
    int channel = -1;     // Transceiver
    char direction = 0;   // Transceiver: 'T' or 'R'
    bool positive = true; // Transceiver, Refclk
    const Quad* quad = nullptr;
    int ref = -1; // Refclk: 0 or 1
    std::string name;
};

// cls is the character at this place in the package's ball map; name is the ball name from
// BallName.
struct Ball {
    int row = 0, column = 0;
    char cls = '.';
    std::string name;
};

// Order in which the balls of one class are handed their pads: counterclockwise around the package,
// starting at the top right corner (top side right to left, left side top to bottom, bottom side left to
// right, right side bottom to top), the outer ring first where two balls share a place along the side.
std::tuple<int, int, int> WalkKey(int n, int r, int c) {
    // Distances to the top, left, bottom and right edges. The nearest edge is the side, and a tie
    // goes to the earlier side, so corner (0, 0) belongs to the top. With n = 17, ball (0, 16)
    // keys to (0, 0, 0), ball (0, 0) to (0, 16, 0) and ball (5, 0) to (1, 5, 0).
    const int distance[4] = {r, c, n - 1 - r, n - 1 - c};
    int side = 0;
    for (int s = 1; s < 4; ++s)
        if (distance[s] < distance[side]) side = s;
    // Position along the chosen side in walk direction. The third key element, the distance, puts
    // an outer ball before an inner one at the same position.
    const int along[4] = {n - 1 - c, r, c, n - 1 - r};
    return {side, along[side], distance[side]};
}

bool Bonded(const Pad& pad, const Bonding& bonding) {
    // Only differential pads can be left out; clock pads, single-ended pads and banks without an
    // entry are bonded whole. The range is inclusive and may be given either way round, so (5, 2)
    // bonds channels 2 to 5.
    if (pad.type != PadType::Diff) return true;
    auto it = bonding.channels.find(pad.bank);
    if (it == bonding.channels.end()) return true;
    auto [a, b] = it->second;
    return pad.channel >= std::min(a, b) && pad.channel <= std::max(a, b);
}

CellRow Internal(int number) {
    // Filler cell with no port and no ball; its number is the position it is pushed to.
    return {number, "BC_4", "*", "Internal", 'X', '0', "", "", -1, -1};
}

struct ConfigPin {
    const char* name;
    const char* direction;
    const char* kind;
};
// The names a config ball may carry, with the scan-pin direction and kind of each.
const ConfigPin kConfigPins[] = {
    {"TDI", "Input", "TDI"},       {"TDO", "Output", "TDO"},       {"TMS", "Input", "TMS"},
    {"TCK", "Input", "TCK"},       {"nCSO", "Output", "Normal"},   {"ASDO", "Output", "Normal"},
    {"MSEL0", "Input", "Normal"},  {"MSEL1", "Input", "Normal"},   {"MSEL2", "Input", "Normal"},
    {"MSEL3", "Input", "Normal"},  {"nCONFIG", "Input", "Normal"}, {"nSTATUS", "IO", "Normal"},
    {"CONF_DONE", "IO", "Normal"}, {"nCE", "Input", "Normal"},     {"nCEO", "Output", "Normal"},
    {"DCLK", "IO", "Normal"},      {"DATA0", "Input", "Normal"},
};

} // namespace

Layout BuildLayout(const Description& description, const Package& package, const Bonding& bonding) {
    // Every InputError raised while building is prefixed with the package and die, giving messages
    // like "U17/EP2AGX45: unknown die".
    const std::string where = package.name + "/" + bonding.die + ": ";
    auto fail = [&](const std::string& what) -> void { throw InputError(where + what); };

    auto dieIt = std::find_if(description.dies.begin(), description.dies.end(),
                              [&](const Die& d) { return d.name == bonding.die; });
    if (dieIt == description.dies.end()) fail("unknown die");
    const Die& die = *dieIt;
    const int n = package.grid;

    // Balls of the map, by class.
    std::vector<Ball> balls;
    std::map<std::string, size_t> ballIndex;
    // Balls are collected in row-major order. The rows are indexed directly, so the map must have
    // grid rows of at least grid characters each.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const char cls = package.rows[r][c];
            if (cls == '.') continue;
            // Besides the fixed classes g, v, n, c, X and R, a character is accepted only if it is
            // a bank letter of the package.
            if (std::string("gvncXR").find(cls) == std::string::npos && !package.banks.contains(cls))
                fail("unknown ball class '" + std::string(1, cls) + "' at " + BallName(r, c));
            // ballIndex lets placements and config pins find a ball by its name.
            ballIndex[BallName(r, c)] = balls.size();
            balls.push_back({r, c, cls, BallName(r, c)});
        }
    // Returns the indices of one class's balls in the order pads are handed out.
    auto ballsOf = [&](char cls) {
        std::vector<size_t> list;
        for (size_t i = 0; i < balls.size(); ++i)
            if (balls[i].cls == cls) list.push_back(i);
        std::sort(list.begin(), list.end(), [&](size_t a, size_t b) {
            const Ball& x = balls[a];
            const Ball& y = balls[b];
            if (cls == 'X' || cls == 'R') // the transceiver edge: from the bottom row up, left to right
                return std::make_pair(-x.row, x.column) < std::make_pair(-y.row, y.column);
            return WalkKey(n, x.row, x.column) < WalkKey(n, y.row, y.column);
        });
        return list;
    };

    // Hand the bonded pads to the balls of their bank, in walk order.
    std::vector<std::optional<Role>> roleOf(balls.size());
    // For each bank letter, the die's bonded pads of that bank go, in die order, to the first
    // balls of that letter in walk order. Balls left over keep no role and come out as NC scan
    // pins.
    for (const auto& [letter, bank] : package.banks) {
        if (std::find(die.banks.begin(), die.banks.end(), bank) == die.banks.end())
            fail("the die has no bank " + bank);
        std::vector<const Pad*> pads;
        for (const Pad& pad : die.pads)
            if (pad.bank == bank && Bonded(pad, bonding)) pads.push_back(&pad);
        auto list = ballsOf(letter);
        if (list.size() < pads.size())
            fail("bank " + bank + " bonds " + std::to_string(pads.size()) + " pads but the map has " +
                 std::to_string(list.size()) + " balls");
        for (size_t i = 0; i < pads.size(); ++i)
            roleOf[list[i]] = Role{Role::Pad, pads[i], -1, 0, true, nullptr, -1, pads[i]->role};
    }
    // Every bank of the die must have a letter in the map, even when it bonds no pads.
    for (const std::string& bank : die.banks) {
        bool mapped = false;
        for (const auto& entry : package.banks)
            mapped |= entry.second == bank;
        if (!mapped) fail("the map has no balls for bank " + bank);
    }

    // Transceiver channels and reference clocks of the bonded quads.
    const int quadCount = bonding.quads < 0 ? static_cast<int>(die.quads.size()) : bonding.quads;
    // A negative quads value bonds every quad; otherwise the first quadCount in die order are
    // bonded, and zero bonds none.
    if (quadCount > static_cast<int>(die.quads.size())) fail("more quads bonded than the die has");
    {
        std::vector<Role> xRoles, rRoles;
        // Each channel gives roles in the order Rp, Rn, Tp, Tn, named like "GXB:3Rp", so a quad
        // fills 16 'X' balls. Its two reference clocks, p and n each, fill 4 'R' balls named quad
        // name, ":", port and p or n.
        for (int q = 0; q < quadCount; ++q) {
            const Quad& quad = die.quads[q];
            for (int channel : quad.channels)
                for (char dir : {'R', 'T'})
                    for (bool positive : {true, false})
                        xRoles.push_back({Role::Transceiver, nullptr, channel, dir, positive, &quad, -1,
                                          "GXB:" + std::to_string(channel) + dir + (positive ? "p" : "n")});
            for (int ref = 0; ref < 2; ++ref)
                for (bool positive : {true, false})
                    rRoles.push_back({Role::Refclk, nullptr, -1, 0, positive, &quad, ref,
                                      quad.name + ":" + quad.refclkPorts[ref] + (positive ? "p" : "n")});
        }
        // Both role lists are handed out in the bottom-up order of ballsOf; as with banks, spare
        // balls keep no role.
        for (auto [cls, roles] : {std::pair<char, std::vector<Role>*>{'X', &xRoles}, {'R', &rRoles}}) {
            auto list = ballsOf(cls);
            if (list.size() < roles->size())
                fail("the map has too few '" + std::string(1, cls) + "' balls for the bonded quads");
            for (size_t i = 0; i < roles->size(); ++i)
                roleOf[list[i]] = (*roles)[i];
        }
    }

    // Placements the description asks for: swap within one class of balls. A ball placed once keeps its pad.
    std::set<size_t> placed;
    // Placements run in description order, each seeing the result of earlier ones. The named role
    // moves to the named ball, and whatever that ball carried moves to the role's old ball, so
    // both balls must share a class. A target ball may be named only once.
    for (const auto& [roleName, ballName] : bonding.places) {
        auto target = ballIndex.find(ballName);
        if (target == ballIndex.end()) fail("place: no ball " + ballName);
        size_t from = balls.size();
        for (size_t i = 0; i < balls.size(); ++i)
            if (roleOf[i] && roleOf[i]->name == roleName) from = i;
        if (from == balls.size()) fail("place: no bonded role " + roleName);
        if (balls[from].cls != balls[target->second].cls)
            fail("place: " + ballName + " is not in the class of " + roleName);
        if (placed.contains(target->second)) fail("place: " + ballName + " is placed twice");
        std::swap(roleOf[from], roleOf[target->second]);
        placed.insert(target->second);
    }

    // Configuration pins.
    std::map<std::string, std::string> configOfBall;
    // Each config name must sit on its own 'c' ball. The loop after this one requires every 'c'
    // ball to have a name, so names and 'c' balls match one to one.
    for (const auto& [name, ball] : package.config) {
        auto it = ballIndex.find(ball);
        if (it == ballIndex.end() || balls[it->second].cls != 'c')
            fail("config pin " + name + " is not on a 'c' ball: " + ball);
        if (configOfBall.contains(ball)) fail("two config pins on " + ball);
        configOfBall[ball] = name;
    }
    for (const Ball& b : balls)
        if (b.cls == 'c' && !configOfBall.contains(b.name)) fail("'c' ball " + b.name + " has no name");
    // Used by Output and Input chain sites; a port missing from the package's config list stops
    // the build.
    auto configBall = [&](const std::string& name) {
        auto it = package.config.find(name);
        if (it == package.config.end()) fail("no ball for config pin " + name);
        return it->second;
    };

    std::map<std::string, std::string> ballOfRole;
    // After all swaps, each role name maps to the ball that finally carries it. ballFor returns an
    // empty string for a role not bonded here, which the chain reads as unbonded.
    for (size_t i = 0; i < balls.size(); ++i)
        if (roleOf[i]) ballOfRole[roleOf[i]->name] = balls[i].name;
    auto ballFor = [&](const std::string& role) {
        auto it = ballOfRole.find(role);
        return it == ballOfRole.end() ? std::string() : it->second;
    };

    // The boundary register, from the TDO end.
    Layout layout;
    layout.package = package.name;
    layout.die = die.name;
    auto& cells = layout.cells;
    // Each cell is numbered with the vector's size when pushed, so a cell's number always equals
    // its index.
    auto internal = [&](int count) {
        for (int k = 0; k < count; ++k)
            cells.push_back(Internal(static_cast<int>(cells.size())));
    };
    std::map<std::string, std::vector<int>> cellsOfBall; // scan-pin cells, in order
    // Every site adds three cells except a Quad, which adds 24, so first is the site's lowest cell
    // number.
    for (const Site& site : die.chain) {
        const int first = static_cast<int>(cells.size());
        switch (site.type) {
        case SiteType::Internal:
            internal(3);
            break;
        case SiteType::Status:
            layout.statusCell = first;
            internal(3);
            break;
        // One internal cell, then a control cell and a three-state output cell, which point at
        // each other through target and control. Only the output cell carries the ball.
        case SiteType::Output: {
            const std::string ball = configBall(site.name);
            internal(1);
            cells.push_back({first + 1, "BC_1", "*", "Control", '1', '0', "", "", -1, first + 2});
            cells.push_back({first + 2, "BC_1", site.name, "Output3", 'X', '1', "HiZ", ball, first + 1, -1});
            cellsOfBall[ball].push_back(first + 2);
            break;
        }
        case SiteType::Input: {
            const std::string ball = configBall(site.name);
            cells.push_back({first, "BC_4", site.name, "Input", 'X', '0', "", ball, -1, -1});
            cellsOfBall[ball].push_back(first);
            internal(2);
            break;
        }
        // An unbonded pad still takes three internal cells, so later numbers do not shift. A clock
        // input gets only an input cell. Any other pad gets input, control and output cells, with
        // the port falling back to "IO" plus the ball name, e.g. "IOB5", and its ball gets two
        // scan cells.
        case SiteType::Pad: {
            const Pad& pad = die.pads[site.index];
            const std::string ball = ballFor(pad.role);
            if (ball.empty()) {
                internal(3); // not bonded in this package
            } else if (pad.type == PadType::ClockIn) {
                cells.push_back({first, "BC_4", pad.port, "Input", 'X', '0', "", ball, -1, -1});
                cellsOfBall[ball].push_back(first);
                internal(2);
            } else {
                const std::string port = pad.port.empty() ? "IO" + ball : pad.port;
                cells.push_back({first, "BC_1", port, "Input", 'X', '0', "", ball, -1, -1});
                cells.push_back({first + 1, "BC_1", "*", "Control", '1', '0', "", "", -1, first + 2});
                cells.push_back({first + 2, "BC_1", port, "Output3", 'X', '1', "HiZ", ball, first + 1, -1});
                cellsOfBall[ball].push_back(first);
                cellsOfBall[ball].push_back(first + 2);
            }
            break;
        }
        case SiteType::Quad: {
            const Quad& quad = die.quads[site.index];
            // Quads past quadCount become 24 internal cells. That is the count the bonded layout
            // uses too: four channel blocks of five cells plus four reference-clock cells.
            if (site.index >= quadCount) {
                internal(24);
                break;
            }
            // Five cells per channel: p and n receiver cells of kind BC_4 with no function, the
            // positive transmitter's output cell, its control cell, and one internal cell. The
            // negative transmitter ball gets no cell.
            auto channelBlock = [&](int channel) {
                const int base = static_cast<int>(cells.size());
                const std::string ch = std::to_string(channel);
                for (const char* pn : {"p", "n"}) {
                    const std::string ball = ballFor("GXB:" + ch + "R" + pn);
                    cells.push_back({static_cast<int>(cells.size()), "BC_4", "GXB_RX" + ch + pn, "", 'X', '0',
                                     "", ball, -1, -1});
                    cellsOfBall[ball].push_back(cells.back().number);
                }
                const std::string tx = ballFor("GXB:" + ch + "Tp");
                cells.push_back(
                    {base + 2, "", "GXB_TX" + ch + "p", "Output3", 'X', '1', "HiZ", tx, base + 3, -1});
                cellsOfBall[tx].push_back(base + 2);
                cells.push_back({base + 3, "BC_1", "*", "Control", '1', '0', "", "", -1, base + 2});
                internal(1);
            };
            channelBlock(quad.channels[0]);
            channelBlock(quad.channels[1]);
            // The reference-clock input cells sit between the second and third channel blocks.
            for (int ref = 0; ref < 2; ++ref)
                for (const char* pn : {"p", "n"}) {
                    const std::string port = quad.refclkPorts[ref] + pn;
                    const std::string ball = ballFor(quad.name + ":" + port);
                    cells.push_back(
                        {static_cast<int>(cells.size()), "BC_4", port, "Input", 'X', '0', "", ball, -1, -1});
                    cellsOfBall[ball].push_back(cells.back().number);
                }
            channelBlock(quad.channels[2]);
            channelBlock(quad.channels[3]);
            break;
        }
        }
    }
    // The chain's cell count must equal the register length the die declares.
    if (static_cast<int>(cells.size()) != die.cells)
        fail("the chain has " + std::to_string(cells.size()) + " cells, the die " +
             std::to_string(die.cells));
    if (layout.statusCell < 0) fail("the die has no status site");

    // Scan pins and pin rows, one per ball.
    struct Keyed {
        // Sort key for pin rows. Section 0 holds bank pads and reference clocks (bank is the quad
        // name), section 1 transceiver balls, section 2 the rest. Within a bank, group puts
        // differential pads (0) before clocks (1) and single-ended pads (2); then come channel and
        // ball name.
        int section; // 0 I/O, 1 transceiver, 2 the rest
        std::string bank;
        int group, channel;
        PinRow pin;
    };
    std::vector<Keyed> rows;
    for (size_t i = 0; i < balls.size(); ++i) {
        const Ball& b = balls[i];
        // Defaults for a ball with no role: an NC scan pin of direction IO, and a pin row with no
        // options or standards in section 2.
        ScanPinRow scan{"IO", "NC", b.name, "Normal", {}, b.row, b.column};
        PinRow pin{b.name, "", "", "", 0, 0};
        Keyed keyed{2, "", 0, 0, {}};
        if (b.cls == 'g') {
            scan.name = "GND";
            scan.kind = "Ground";
        } else if (b.cls == 'v') {
            scan.name = "VCC";
            scan.kind = "Power";
        } else if (b.cls == 'c') {
            const std::string& name = configOfBall[b.name];
            const ConfigPin* config = nullptr;
            for (const ConfigPin& cp : kConfigPins)
                if (name == cp.name) config = &cp;
            if (!config) fail("unknown config pin " + name);
            scan.name = name;
            scan.direction = config->direction;
            scan.kind = config->kind;
            // In kConfigPins only TDI, TDO, TMS and TCK have a kind other than Normal, so only
            // they enter the tap map. Every config ball gets the Special option.
            if (std::string(config->kind) != "Normal") layout.tap[name] = b.name;
            pin.options = Special;
        } else if (roleOf[i]) {
            const Role& role = *roleOf[i];
            if (role.kind == Role::Pad) {
                const Pad& pad = *role.pad;
                pin.bank = pad.bank;
                keyed = {0, pad.bank, 0, 0, {}};
                switch (pad.type) {
                case PadType::Diff:
                    // diffId joins channel and direction, e.g. "7T". The standards letter follows
                    // the type: A differential, B DLL clock, C clock input, D single-ended, E
                    // reference clock.
                    pin.diffId = std::to_string(pad.channel) + pad.direction;
                    pin.options =
                        IO | (pad.positive ? DiffP : DiffN) | (pad.direction == 'T' ? Transmit : Receive);
                    pin.standards = 'A';
                    keyed.channel = pad.channel;
                    scan.name = "IO" + b.name;
                    break;
                case PadType::ClockDll:
                    pin.clkDiffId = pad.clockId;
                    pin.options = IO | CLK | (pad.positive ? ClkDiffP : ClkDiffN) | DLL;
                    pin.standards = 'B';
                    keyed.group = 1;
                    scan.name = pad.port;
                    break;
                case PadType::ClockIn:
                    pin.clkDiffId = pad.clockId;
                    pin.options = IO | CLK | InputOnly | (pad.positive ? ClkDiffP : ClkDiffN);
                    pin.standards = 'C';
                    keyed.group = 1;
                    scan.name = pad.port;
                    scan.direction = "Input";
                    break;
                case PadType::Single:
                    pin.options = IO;
                    pin.standards = 'D';
                    keyed.group = 2;
                    scan.name = "IO" + b.name;
                    break;
                }
                // A dual-function pad adds Special to whatever options its type set.
                if (pad.dual) pin.options |= Special;
            } else if (role.kind == Role::Refclk) {
                pin.bank = role.quad->name;
                pin.clkDiffId = role.quad->refclkIds[role.ref];
                pin.options = IO | CLK | InputOnly | (role.positive ? ClkDiffP : ClkDiffN);
                pin.standards = 'E';
                keyed = {0, pin.bank, 1, 0, {}};
                scan.name = role.quad->refclkPorts[role.ref] + (role.positive ? "p" : "n");
                scan.direction = "Input";
            } else {
                const std::string ch = std::to_string(role.channel);
                pin.diffId = ch + role.direction;
                // Transceiver balls carry no IO bit, and receivers also get InputOnly.
                pin.options =
                    (role.positive ? HDiffP : HDiffN) | (role.direction == 'T' ? Transmit : Receive);
                if (role.direction == 'R') pin.options |= InputOnly;
                keyed = {1, "", 0, role.channel, {}};
                scan.name = std::string("GXB_") + (role.direction == 'T' ? "TX" : "RX") + ch +
                            (role.positive ? "p" : "n");
                scan.direction = role.direction == 'T' ? "Output" : "Input";
            }
        }
        // Balls without cells, such as power, ground, NC and negative transmitter balls, keep an
        // empty list. Any ball gathering more than two cells stops the build.
        if (auto it = cellsOfBall.find(b.name); it != cellsOfBall.end()) scan.cells = it->second;
        if (scan.cells.size() > 2) fail("ball " + b.name + " has more than two cells");
        keyed.pin = pin;
        rows.push_back(keyed);
        layout.scanPins.push_back(scan);
    }
    std::sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.section, a.bank, a.group, a.channel, a.pin.ball) <
               std::tie(b.section, b.bank, b.group, b.channel, b.pin.ball);
    });
    for (const Keyed& k : rows)
        layout.pins.push_back(k.pin);
    // Scan pins are ordered by row name as text, then by column, so with rows A, AA and B the AA
    // row falls between A and B.
    std::sort(layout.scanPins.begin(), layout.scanPins.end(), [](const ScanPinRow& a, const ScanPinRow& b) {
        return std::make_pair(RowName(a.row), a.column) < std::make_pair(RowName(b.row), b.column);
    });
    // The layout is returned only when all four TAP pins were found on config balls.
    for (const char* tap : {"TDI", "TDO", "TMS", "TCK"})
        if (!layout.tap.contains(tap)) fail(std::string("no ") + tap + " ball");
    return layout;
}

} // namespace devicegen
