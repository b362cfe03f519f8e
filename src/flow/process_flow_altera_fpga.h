// TProcessFlow_AlteraFPGA: the build flow of the family, from the design's EDIF netlist to the raw
// bitstream: project script, map, place and route, timing analysis and assembler, each depending on the
// one before.
#pragma once

#include "flow/process_flow_category.h"

namespace tarsen {

class TProcessFlow_AlteraFPGA : public TProcessFlowCategory {
public:
    explicit TProcessFlow_AlteraFPGA(com::IDispatch* ATarsenDriver);
};

} // namespace tarsen
