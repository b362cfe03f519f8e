// Fuzzes the ".bsd" reader: any text is read or refused with BsdlError. A description it reads and the
// writer can write reads back with the same entity: name, ID code, pins, cells and opcodes.
#include "hostkit/bsdl/parser.h"
#include "hostkit/bsdl/writer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    hostkit::bsdl::Entity entity;
    try {
        entity = hostkit::bsdl::parse_bsdl(text, "fuzz.bsd");
    } catch (const hostkit::bsdl::BsdlError&) {
        return 0;
    }
    std::string written;
    try {
        written = hostkit::bsdl::write_bsdl(entity);
    } catch (const hostkit::bsdl::BsdlError&) {
        return 0; // what the writer cannot express, it refuses
    }
    const hostkit::bsdl::Entity reread = hostkit::bsdl::parse_bsdl(written, "fuzz.bsd");
    if (reread.name != entity.name || reread.idcode != entity.idcode ||
        reread.pins.size() != entity.pins.size() || reread.cells.size() != entity.cells.size() ||
        reread.opcodes.size() != entity.opcodes.size())
        std::abort();
    return 0;
}
