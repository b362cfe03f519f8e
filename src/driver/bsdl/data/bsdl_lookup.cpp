// Lookups over the built-in boundary-scan tables.
#include "driver/bsdl/data/bsdl_tables.h"

#include <cctype>
#include <cstring>

namespace tarsen {
namespace {

// Compares lengths first, then byte by byte through std::tolower on unsigned char values, so bytes
// above 127 never reach tolower as negative numbers.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

const TBSDLParameters& BSDLTable(TDevicePackage devicePackage) {
    // at() throws std::out_of_range for a package value past the sixteen tables rather than
    // reading outside the array.
    return BSDLParametersTable.at(devicePackage);
}

int BSDLTableIndex(std::string_view fileName) {
    int found = -1;
    for (int i = 0; i < kBSDLTableCount; ++i)
        if (EqualIgnoringCase(fileName, BSDLFileNames[i])) found = i;
    return found;
}

const TBSDLParameters* FindBSDLTable(std::string_view fileName) {
    const int index = BSDLTableIndex(fileName);
    return index < 0 ? nullptr : &BSDLParametersTable[index];
}

const TScanPinParameters* FindScanPin(const TBSDLParameters& table, std::string_view ball) {
    // Exact, case-sensitive match of the ball against the zero-terminated name field of each row,
    // in row order; the first row that matches is returned.
    for (int i = 0; i < table.PinCount; ++i)
        if (ball == table.Pins[i].PinNumber) return &table.Pins[i];
    return nullptr;
}

TBallCells BallCells(const TBSDLParameters& table, std::string_view ball) {
    TBallCells cells;
    const TScanPinParameters* pin = FindScanPin(table, ball);
    if (!pin) return cells;
    for (int k = 0; k < pin->BoundaryCellCount; ++k) {
        const int32_t number = pin->BoundaryCells[k];
        // A cell number outside the table is skipped rather than used as an index.
        if (number < 0 || number >= table.BoundaryCellCount) continue;
        const TBoundaryCellParameters& cell = table.BoundaryCells[number];
        // Later cells overwrite what earlier ones set. Example: cell 12 (input), then cell 13
        // (output-3 with control 14), gives Input 12, Output 13 and Control 14. A bidirectional
        // cell alone sets Input and Output to its own number.
        switch (cell.CellFunction) {
        case eCellFunction_Output2:
        case eCellFunction_Output3:
            cells.Output = number;
            cells.Control = cell.ControlCellNumber;
            break;
        case eCellFunction_BiDir:
            cells.Input = cells.Output = number;
            cells.Control = cell.ControlCellNumber;
            break;
        default: // input and observe-only cells, the receivers' unnamed ones included
            cells.Input = number;
            break;
        }
    }
    return cells;
}

int32_t ConfigStatusCell(const TBSDLParameters& table) {
    // Works out which table this is from its address within BSDLParametersTable, because a table
    // row carries no index of its own.
    const auto index = &table - BSDLParametersTable.data();
    if (index < 0 || index >= kBSDLTableCount) return -1;
    return BSDLConfigStatusCells[index];
}

} // namespace tarsen
