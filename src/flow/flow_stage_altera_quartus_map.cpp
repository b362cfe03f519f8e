/*
 * Implements the Map Design stage. When the host synthesizes, ExecuteStage and UpdateFlowState
 * both defer to the base class. Otherwise the stage does not run quartus_map. Instead it checks
 * that the map output written by Quartus exists, touches it so that its time is now, and copies
 * its flow state from the Translate Design dependency.
 */
#include "flow/flow_stage_altera_quartus_map.h"

#include "platform/files.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tarsen {

TFlowStage_Altera_QuartusMap::TFlowStage_Altera_QuartusMap(com::IDispatch* ATarsenDriver)
    : TFlowStage_Altera_QuartusMap(ATarsenDriver, InstalledQuartusVersion()) {}

TFlowStage_Altera_QuartusMap::TFlowStage_Altera_QuartusMap(com::IDispatch* ATarsenDriver,
                                                           const std::string& AVersion)
    : TFlowStage_Altera_Abstract(ProjectExtensionFor(AVersion) + "_orig",
                                 IsOldQuartusVersion(AVersion) ? ".MAP.EQN" : ".MAP.RPT", ".MAP.RPT",
                                 "Map Design", "&Map Design", "Map Design To Vendor Primitives",
                                 "Quartus_Map", ATarsenDriver, AVersion),
      ProjectExtension(ProjectExtensionFor(AVersion)) {}

TFlowRunResult TFlowStage_Altera_QuartusMap::ExecuteStage(IProcessFlowRunner Runner) {
    if (HostSynthesis()) return TFlowStage_Altera_Abstract::ExecuteStage(Runner);
    const std::string output = OutputFileName();
    // A missing map output fails the stage, because nothing here can produce it.
    if (!platform::FileExistsIgnoringCase(output)) {
        PostErrorMessage("File " + output + " does not exist.");
        return eFlowRun_Failure;
    }
    // The map output is written by Quartus's own synthesis; opening it for writing proves it is not
    // held elsewhere and makes it newer than the project. Appending keeps its text.
    const std::string existing = platform::ResolveFileIgnoringCase(output);
    // A failed open throws instead of returning eFlowRun_Failure.
    std::ofstream file(existing, std::ios::app);
    if (!file) throw std::runtime_error("cannot open \"" + existing + "\" for writing");
    file.close();
    // Opening and closing without writing does not change the file's time, so the time is set to
    // now explicitly.
    std::filesystem::last_write_time(existing, std::filesystem::file_time_type::clock::now());
    PostInfoMessage("Skipping " + StageName() + " phase.");
    return eFlowRun_Success;
}

bool TFlowStage_Altera_QuartusMap::UpdateFlowState() {
    if (HostSynthesis()) return TFlowStage_Altera_Abstract::UpdateFlowState();
    // The previous state is kept so that the result tells whether anything changed.
    const TProcessFlowState previous = FFlowState;
    for (const IProcessFlow& dependency : FDependencies) {
        // The dependency is matched by stage name without regard to case, and the first match
        // wins. With no such dependency the state stays as it was and false is returned.
        if (!platform::SameTextIgnoringCase(dependency.StageName(), "Translate Design")) continue;
        FFlowState = dependency.FlowState();
        break;
    }
    return FFlowState != previous;
}

} // namespace tarsen
