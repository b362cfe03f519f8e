// The EDIF reader on any bytes: it either gives a netlist whose ids all stand for nets it has, or refuses
// with std::invalid_argument.
#include "vendorsim/edif_reader.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const vendorsim::EdifDesign design =
            vendorsim::read_edif({reinterpret_cast<const char*>(data), size});
        const auto& netlist = design.netlist;
        const auto nets = netlist.nets.size();
        for (const auto& cell : netlist.cells) {
            for (int i = 0; i < jtagsim::gate_input_count(cell.kind); ++i) {
                if (cell.inputs[i] >= nets) std::abort();
            }
            if (cell.output >= nets) std::abort();
        }
        for (const auto& port : netlist.ports) {
            if (port.net >= nets) std::abort();
        }
        try {
            netlist.combinational_order();
        } catch (const std::invalid_argument&) {
            // a loop is the fitter's to refuse
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
