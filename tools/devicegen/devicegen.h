// devicegen: writes the family's pin tables and boundary-scan tables as C++ from a compact description
// of the dies (their boundary registers and I/O pads) and of the packages (a ball map each, and how each
// die is bonded into it).
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace devicegen {

struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ----- dies ---------------------------------------------------------------------------------------------

enum class PadType { Diff, ClockIn, ClockDll, Single };

// One I/O pad of a die: a member of a differential channel, a clock input or a single-ended pad.
struct Pad {
    std::string bank;
    PadType type = PadType::Single;
    int channel = -1;     // Diff
    char direction = 0;   // Diff: 'T' or 'R'
    bool positive = true; // Diff, clocks
    std::string clockId;  // clocks: the pair number
    std::string port;     // clocks: the port name (CLK0 ...); others use "IO" + ball
    int single = -1;      // Single: index within the bank
    bool dual = false;    // pad with a dedicated second function
    std::string role;     // unique within the die: "3A:9Tp", "3A:CLK0", "3A:io0"
    int firstCell = -1;   // input cell; control and output follow
};

struct Quad {
    std::string name; // QL0 ...
    int channels[4] = {0, 0, 0, 0};
    std::string refclkIds[2];   // clock-pair numbers of the two reference clocks
    std::string refclkPorts[2]; // REFCLK0 ... (p and n appended)
    int firstCell = -1;
};

enum class SiteType { Internal, Output, Input, Status, Pad, Quad };

struct Site {
    SiteType type = SiteType::Internal;
    std::string name; // Output, Input: the port (nCSO, MSEL3 ...)
    int index = -1;   // Pad: index into Die::pads; Quad: index into Die::quads
};

struct Die {
    std::string name;
    int cells = 0;
    std::string iocsr; // length of the I/O configuration shift register
    std::vector<Site> chain;
    std::vector<Pad> pads;          // in chain order
    std::vector<Quad> quads;        // in chain order
    std::vector<std::string> banks; // in chain order
    int statusCell = -1;
};

// ----- packages -----------------------------------------------------------------------------------------

struct Bonding {
    std::string die;
    std::map<std::string, std::pair<int, int>> channels;     // bank -> channel range bonded; absent: all
    int quads = -1;                                          // first n quads bonded; -1: all
    std::vector<std::pair<std::string, std::string>> places; // role -> ball
};

struct Package {
    std::string name; // U17 ...
    int grid = 0;
    std::vector<std::string> rows;             // the ball map, one text per row; '.' no ball
    std::map<char, std::string> banks;         // map letter -> bank name
    std::map<std::string, std::string> config; // config pin name -> ball
    std::vector<Bonding> bondings;
};

struct DevicePackage {
    std::string name;    // EP2AGX45CU17
    std::string package; // U17
    std::string die;     // EP2AGX45
    std::string iocsr;
};

struct Description {
    std::vector<Die> dies;
    std::vector<Package> packages;
    std::vector<DevicePackage> devicePackages; // in TDevicePackage order
    std::vector<std::string> pinSetOrder;      // device-package names in TDevicePinSet order
};

Description ReadDescription(const std::string& folder);

// ----- balls --------------------------------------------------------------------------------------------

// JEDEC row letters: A to Y without I, O, Q, S, X, Z, then AA, AB ...
std::string RowName(int row);
std::string BallName(int row, int column);

// ----- one die in one package ---------------------------------------------------------------------------

struct CellRow {
    int number = 0;
    std::string kind;     // BC_1, BC_4, "" undefined
    std::string port;     // "*" for none
    std::string function; // Input, Output3, Control, Internal, "" undefined
    char safe = 'X';
    char disable = '0';
    std::string result; // HiZ or "" undefined
    std::string ball;
    int control = -1;
    int target = -1;
};

struct ScanPinRow {
    std::string direction; // Input, IO, Output
    std::string name;
    std::string ball;
    std::string kind; // Normal, TDI, TDO, TMS, TCK, Power, Ground
    std::vector<int> cells;
    int row = 0, column = 0;
};

struct PinRow {
    std::string ball;
    std::string bank;
    std::string diffId;
    std::string clkDiffId;
    unsigned options = 0;
    char standards = 0; // 'A' to 'E', 0 for none
};

struct Layout {
    std::string package;
    std::string die;
    std::vector<PinRow> pins;               // in table order
    std::vector<ScanPinRow> scanPins;       // in table order
    std::vector<CellRow> cells;             // by cell number
    std::map<std::string, std::string> tap; // TDI, TDO, TMS, TCK -> ball
    int statusCell = -1;
};

Layout BuildLayout(const Description& description, const Package& package, const Bonding& bonding);

// ----- output -------------------------------------------------------------------------------------------

// Writes every generated file into the two folders (created when missing, emptied of generated files).
void WriteOutput(const Description& description, const std::string& pinsFolder,
                 const std::string& bsdlFolder);

} // namespace devicegen
