/*
 * Builds the family's five-stage build flow. Each stage is created on the same driver and made to
 * depend on the one before. All five are then handed to the category, whose AddChildStage keeps
 * them in dependency order.
 */
#include "flow/process_flow_altera_fpga.h"

#include "flow/flow_stage_altera_make_script_file.h"
#include "flow/flow_stage_altera_quartus_asm.h"
#include "flow/flow_stage_altera_quartus_fit.h"
#include "flow/flow_stage_altera_quartus_map.h"
#include "flow/flow_stage_altera_quartus_tan.h"

namespace tarsen {

TProcessFlow_AlteraFPGA::TProcessFlow_AlteraFPGA(com::IDispatch* ATarsenDriver)
    : TProcessFlowCategory("Build", "&Build", "Build Raw Bit File", "EDIF Files", "Raw Bit File") {
    auto script = Create<TFlowStage_Altera_MakeScriptFile>(ATarsenDriver, false);
    auto map = Create<TFlowStage_Altera_QuartusMap>(ATarsenDriver);
    auto fit = Create<TFlowStage_Altera_QuartusFit>(ATarsenDriver);
    // The timing and assembler stages also receive the script stage, as the bare pointer from
    // get().
    auto timing = Create<TFlowStage_Altera_QuartusTan>(ATarsenDriver, script.get());
    auto assembler = Create<TFlowStage_Altera_QuartusAsm>(ATarsenDriver, script.get());

    // Dependencies are set before any child is added because AddChildStage places each child by
    // DependsOn. Without them the stages would compare as unrelated and keep no chain order.
    map->AsProcessFlow().AddDependency(script->AsProcessFlow());
    fit->AsProcessFlow().AddDependency(map->AsProcessFlow());
    timing->AsProcessFlow().AddDependency(fit->AsProcessFlow());
    assembler->AsProcessFlow().AddDependency(timing->AsProcessFlow());

    for (const IProcessFlow& stage : {script->AsProcessFlow(), map->AsProcessFlow(), fit->AsProcessFlow(),
                                      timing->AsProcessFlow(), assembler->AsProcessFlow()})
        AddChildStage(stage);
}

} // namespace tarsen
