// Fuzzes the KiCad symbol-library and footprint readers: any text is read or refused with KicadError
// (what the library manager turns into its not-found notice). What a reader accepts, the writer writes
// and the reader reads back with the same symbols, units, pins and pads.
#include "hostkit/kicad/footprint.h"
#include "hostkit/kicad/symbol_library.h"

#include <cstdlib>

namespace {

using namespace hostkit::kicad;

void symbols(std::string_view text) {
    SymbolLibrary library;
    try {
        library = read_symbol_library(text);
    } catch (const KicadError&) {
        return;
    }
    size_t pins = 0;
    for (const Symbol& symbol : library.symbols) {
        const Symbol resolved = library.resolved(symbol.name); // the reader checked every parent
        for (const SymbolUnit& unit : resolved.units)
            pins += unit.pins.size();
    }
    const SymbolLibrary again = read_symbol_library(write_symbol_library(library));
    size_t pins_again = 0;
    if (again.symbols.size() != library.symbols.size()) std::abort();
    for (size_t i = 0; i < again.symbols.size(); ++i) {
        if (again.symbols[i].name != library.symbols[i].name ||
            again.symbols[i].units.size() != library.symbols[i].units.size())
            std::abort();
        for (const SymbolUnit& unit : again.resolved(again.symbols[i].name).units)
            pins_again += unit.pins.size();
    }
    if (pins_again != pins) std::abort();
}

void footprint(std::string_view text) {
    Footprint fp;
    try {
        fp = read_footprint(text);
    } catch (const KicadError&) {
        return;
    }
    const Footprint again = read_footprint(write_footprint(fp));
    if (again.name != fp.name || again.pads.size() != fp.pads.size()) std::abort();
    for (size_t i = 0; i < fp.pads.size(); ++i)
        if (again.pads[i].number != fp.pads[i].number || again.pads[i].layers != fp.pads[i].layers)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    symbols(text);
    footprint(text);
    return 0;
}
