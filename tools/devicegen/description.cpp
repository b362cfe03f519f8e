// Reading the description: dies.txt (the dies), family.txt (device packages and pin-set order) and one
// file per package named in family.txt.
#include "devicegen.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace devicegen {
namespace {

// One non-empty input line, split into words, with its file and line number kept for error
// messages.
struct Line {
    std::string file;
    int number = 0;
    std::vector<std::string> words;
    [[noreturn]] void fail(const std::string& what) const {
        // Every input error names its place as "file:line: message", using the line's original
        // number.
        throw InputError(file + ":" + std::to_string(number) + ": " + what);
    }
};

std::vector<Line> ReadLines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw InputError("cannot read " + path);
    std::vector<Line> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Everything from '#' on is a comment. Lines left with no words are dropped, so every
        // caller can rely on `words[0]` existing.
        if (auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        Line line{path, number, {}};
        for (std::string w; words >> w;)
            line.words.push_back(w);
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

int ToInt(const Line& line, const std::string& text) {
    try {
        size_t used = 0;
        // The `used` check rejects trailing text such as "12x". It and `stoi`'s own invalid or
        // out-of-range exceptions all become one "not a number" error for the line.
        int value = std::stoi(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
        return value;
    } catch (const std::exception&) {
        line.fail("not a number: " + text);
    }
}

// "A..B" (either direction) or a single "A".
std::pair<int, int> ToRange(const Line& line, const std::string& text) {
    // "3..0" gives {3, 0} and "5" gives {5, 5}. Each side must be a whole integer.
    auto dots = text.find("..");
    if (dots == std::string::npos) {
        int v = ToInt(line, text);
        return {v, v};
    }
    return {ToInt(line, text.substr(0, dots)), ToInt(line, text.substr(dots + 2))};
}

std::vector<int> Expand(std::pair<int, int> range) {
    std::vector<int> values;
    // Inclusive in either direction: {3, 0} expands to 3, 2, 1, 0, and {2, 2} to just 2.
    int step = range.first <= range.second ? 1 : -1;
    for (int v = range.first;; v += step) {
        values.push_back(v);
        if (v == range.second) break;
    }
    return values;
}

void AddPad(Die& die, const Line& line, Pad pad) {
    // Roles must be unique within a die. Each pad is appended to the chain as a Pad site pointing
    // at its index in `pads`.
    for (const Pad& other : die.pads)
        if (other.role == pad.role) line.fail("pad " + pad.role + " given twice");
    die.chain.push_back({SiteType::Pad, "", static_cast<int>(die.pads.size())});
    die.pads.push_back(std::move(pad));
}

void ReadBank(Die& die, const Line& line) {
    if (line.words.size() < 2) line.fail("bank needs a name");
    const std::string bank = line.words[1];
    die.banks.push_back(bank);
    auto& w = line.words;
    int singles = 0;
    // Each item consumes its keyword plus its values. `need(n)` checks that the n words from `i`
    // on exist, and its message counts the values without the keyword.
    for (size_t i = 2; i < w.size();) {
        auto need = [&](size_t n) {
            if (i + n >= w.size() + 1) line.fail("'" + w[i] + "' needs " + std::to_string(n - 1) + " values");
        };
        if (w[i] == "ch" || w[i] == "rx") {
            need(2);
            const bool receiverOnly = w[i] == "rx";
            // For each channel, "ch" adds T then R pads and "rx" adds only R, each as a
            // positive/negative pair. For example, "ch 0..1" in bank QL0 adds QL0:0Tp, QL0:0Tn,
            // QL0:0Rp, QL0:0Rn, then the same four for channel 1.
            for (int channel : Expand(ToRange(line, w[i + 1]))) {
                for (char dir : std::string(receiverOnly ? "R" : "TR"))
                    for (bool positive : {true, false}) {
                        Pad pad;
                        pad.bank = bank;
                        pad.type = PadType::Diff;
                        pad.channel = channel;
                        pad.direction = dir;
                        pad.positive = positive;
                        pad.role = bank + ":" + std::to_string(channel) + dir + (positive ? "p" : "n");
                        AddPad(die, line, pad);
                    }
            }
            i += 2;
        } else if (w[i] == "clk") {
            // `clk ID KIND PPORT NPORT` adds two clock pads, positive first. Their roles are the
            // bank plus the port name.
            need(5);
            const std::string& kind = w[i + 2];
            if (kind != "in" && kind != "dll") line.fail("clock kind is 'in' or 'dll', not " + kind);
            for (int k = 0; k < 2; ++k) {
                Pad pad;
                pad.bank = bank;
                pad.type = kind == "in" ? PadType::ClockIn : PadType::ClockDll;
                pad.clockId = w[i + 1];
                pad.positive = k == 0;
                pad.port = w[i + 3 + k];
                pad.role = bank + ":" + pad.port;
                AddPad(die, line, pad);
            }
            i += 5;
        } else if (w[i] == "io") {
            need(2);
            int count = ToInt(line, w[i + 1]);
            for (int k = 0; k < count; ++k) {
                Pad pad;
                pad.bank = bank;
                pad.type = PadType::Single;
                // Single pads are numbered from 0 across all `io` items of this bank line. For
                // example, "io 2 io 1" gives io0, io1 and io2.
                pad.single = singles++;
                pad.role = bank + ":io" + std::to_string(pad.single);
                AddPad(die, line, pad);
            }
            i += 2;
        } else if (w[i] == "dual") {
            need(2);
            const std::string pair = w[i + 1]; // "13R"
            int marked = 0;
            // Marks both pads of an existing differential pair. For example, "13R" matches channel
            // 13 in the receive direction, so its `ch`/`rx` item must come earlier on the line.
            for (Pad& pad : die.pads)
                if (pad.bank == bank && pad.type == PadType::Diff &&
                    std::to_string(pad.channel) + pad.direction == pair) {
                    pad.dual = true;
                    ++marked;
                }
            if (marked == 0) line.fail("no pair " + pair + " in bank " + bank);
            i += 2;
        } else {
            line.fail("unknown bank item " + w[i]);
        }
    }
}

void ReadDies(Description& d, const std::string& path) {
    Die* die = nullptr;
    for (const Line& line : ReadLines(path)) {
        const auto& w = line.words;
        if (w[0] == "die") {
            if (w.size() != 6 || w[2] != "cells" || w[4] != "iocsr") line.fail("die NAME cells N iocsr N");
            d.dies.push_back({});
            // The pointer stays valid because no other die is added until the next "die" line,
            // which reassigns it.
            die = &d.dies.back();
            die->name = w[1];
            die->cells = ToInt(line, w[3]);
            die->iocsr = w[5];
            continue;
        }
        // Items are only accepted between a "die" line and its "end".
        if (!die) line.fail("expected 'die'");
        if (w[0] == "end") {
            die = nullptr;
        } else if (w[0] == "internal") {
            // "internal" without a count adds one internal site.
            int count = w.size() > 1 ? ToInt(line, w[1]) : 1;
            for (int k = 0; k < count; ++k)
                die->chain.push_back({SiteType::Internal, "", -1});
        } else if (w[0] == "output" || w[0] == "input") {
            if (w.size() != 2) line.fail(w[0] + " PORT");
            die->chain.push_back({w[0] == "output" ? SiteType::Output : SiteType::Input, w[1], -1});
        } else if (w[0] == "status") {
            die->chain.push_back({SiteType::Status, "", -1});
        } else if (w[0] == "bank") {
            ReadBank(*die, line);
        } else if (w[0] == "quad") {
            // quad QL0 ch 0..3 ref 4 REFCLK0 ref 5 REFCLK1
            if (w.size() != 10 || w[2] != "ch" || w[4] != "ref" || w[7] != "ref") line.fail("bad quad line");
            Quad quad;
            quad.name = w[1];
            auto channels = Expand(ToRange(line, w[3]));
            // The range must cover exactly four channels, which fill the quad's fixed channel
            // slots in range order. The quad's chain site points at its index in `quads`.
            if (channels.size() != 4) line.fail("a quad has four channels");
            std::copy(channels.begin(), channels.end(), quad.channels);
            quad.refclkIds[0] = w[5];
            quad.refclkPorts[0] = w[6];
            quad.refclkIds[1] = w[8];
            quad.refclkPorts[1] = w[9];
            die->chain.push_back({SiteType::Quad, "", static_cast<int>(die->quads.size())});
            die->quads.push_back(quad);
        } else {
            line.fail("unknown die item " + w[0]);
        }
    }
}

Package ReadPackage(const std::string& path) {
    Package p;
    Bonding* bonding = nullptr;
    bool inMap = false;
    for (const Line& line : ReadLines(path)) {
        const auto& w = line.words;
        // Inside a map block, rows must come in `RowName` order and each row must be `grid`
        // characters wide. So the package line that sets `grid` must come before the map.
        if (inMap) {
            if (w[0] == "end") {
                inMap = false;
                // Closing the map checks that it has exactly `grid` rows.
                if (static_cast<int>(p.rows.size()) != p.grid) line.fail("the map needs one line per row");
                continue;
            }
            if (w.size() != 2) line.fail("map line: ROW BALLS");
            if (w[0] != RowName(static_cast<int>(p.rows.size())))
                line.fail("expected row " + RowName(static_cast<int>(p.rows.size())));
            if (static_cast<int>(w[1].size()) != p.grid) line.fail("row " + w[0] + " has the wrong width");
            p.rows.push_back(w[1]);
            continue;
        }
        // Lines between "bonding DIE" and "end" fill that bonding, which is the last one pushed,
        // so the pointer stays valid.
        if (bonding) {
            if (w[0] == "end") {
                bonding = nullptr;
            } else if (w[0] == "channels" && w.size() == 3) {
                bonding->channels[w[1]] = ToRange(line, w[2]);
            } else if (w[0] == "quads" && w.size() == 2) {
                bonding->quads = ToInt(line, w[1]);
            } else if (w[0] == "place" && w.size() == 3) {
                bonding->places.push_back({w[1], w[2]});
            } else {
                line.fail("unknown bonding item " + w[0]);
            }
            continue;
        }
        if (w[0] == "package" && w.size() == 4 && w[2] == "grid") {
            p.name = w[1];
            p.grid = ToInt(line, w[3]);
        } else if (w[0] == "banks") {
            for (size_t i = 1; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                // The '=' must be at position 1, so the key is a single letter. For example,
                // "B=QL0" maps 'B' to "QL0".
                if (eq != 1) line.fail("banks LETTER=BANK ...");
                p.banks[w[i][0]] = w[i].substr(2);
            }
        } else if (w[0] == "map") {
            inMap = true;
        } else if (w[0] == "config") {
            for (size_t i = 1; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                // Splits at the first '=', so "nCONFIG=A1" maps nCONFIG to A1.
                if (eq == std::string::npos) line.fail("config NAME=BALL ...");
                p.config[w[i].substr(0, eq)] = w[i].substr(eq + 1);
            }
        } else if (w[0] == "bonding" && w.size() == 2) {
            p.bondings.push_back({});
            bonding = &p.bondings.back();
            bonding->die = w[1];
        } else {
            line.fail("unknown package item " + w[0]);
        }
    }
    // A file without a package line or without map rows is rejected as a whole.
    if (p.name.empty() || p.rows.empty()) throw InputError(path + ": no package or no map");
    return p;
}

} // namespace

std::string RowName(int row) {
    // Twenty row letters, skipping I, O, Q, S, X and Z. Rows past them take two letters: 20 gives
    // "AA" and 25 gives "AF".
    static const std::string letters = "ABCDEFGHJKLMNPRTUVWY";
    const int n = static_cast<int>(letters.size());
    if (row < n) return std::string(1, letters[row]);
    return std::string(1, letters[row / n - 1]) + letters[row % n];
}

std::string BallName(int row, int column) {
    // Columns count from 1, so row 0, column 0 is "A1".
    return RowName(row) + std::to_string(column + 1);
}

Description ReadDescription(const std::string& folder) {
    Description d;
    // The dies are read first, because each devicepackage line looks up its die by name to copy
    // the die's iocsr.
    ReadDies(d, folder + "/dies.txt");
    std::set<std::string> packageNames;
    for (const Line& line : ReadLines(folder + "/family.txt")) {
        const auto& w = line.words;
        if (w[0] == "devicepackage" && w.size() == 4) {
            DevicePackage dp{w[1], w[2], w[3], ""};
            auto die =
                std::find_if(d.dies.begin(), d.dies.end(), [&](const Die& x) { return x.name == w[3]; });
            if (die == d.dies.end()) line.fail("unknown die " + w[3]);
            dp.iocsr = die->iocsr;
            d.devicePackages.push_back(dp);
            // Package names go into a set, so a package shared by several devices is read once,
            // and packages are read in name order.
            packageNames.insert(w[2]);
        } else if (w[0] == "pinsets") {
            // The pin-set order is every word after the keyword. A later pinsets line replaces an
            // earlier one.
            d.pinSetOrder.assign(w.begin() + 1, w.end());
        } else {
            line.fail("unknown family item " + w[0]);
        }
    }
    for (const std::string& name : packageNames)
        d.packages.push_back(ReadPackage(folder + "/" + name + ".txt"));
    return d;
}

} // namespace devicegen
