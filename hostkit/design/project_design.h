// The design behind a project's documents, built when the project is compiled (7A178):
//  - an FPGA project (".PrjFpg"): its top-level "schematic" document, the top module's ports from its
//    Verilog (elaborated by yosys) with the parameters from its pin assignments (the ".tcl" and ".qsf"
//    documents, balls checked against the device's package when the device manager knows the device);
//  - a board project (".PrjPcb", opened from a KiCad netlist): a schematic and a PCB document with the
//    netlist's components and nets.
// What the files get wrong is written to the output view, one line each, and the valid rest is built.
// Compiling raises the notification "project compiled" (6) for the project.
#pragma once

#include "hostkit/design/design_objects.h"

#include <string>
#include <vector>

namespace hostkit {

class Project;

inline constexpr const char* kFpgaProjectKind = "FPGAPROJECT";
inline constexpr const char* kPcbProjectKind = "PCBPROJECT";

class ProjectDesign {
public:
    explicit ProjectDesign(Project& project) : project_(project), model_(make_object<DataModel>()) {}
    ~ProjectDesign();

    void set_netlist(std::string path) { netlist_ = std::move(path); }
    const std::string& netlist() const { return netlist_; }
    std::string kind() const;

    // Builds the documents again; false (with the reason in the output view) when nothing could be built.
    bool compile();
    bool compiled() const { return compiled_; }
    // The project is closed: its documents leave it (a holder of one sees no owning project).
    void close() {
        drop_documents();
        compiled_ = false;
    }
    DesignDocument* top_level() const { return top_.get(); }
    const std::vector<com::ComPtr<DesignDocument>>& documents() const { return documents_; }
    DesignDocument* document(const std::string& path) const;
    DataModel& model() { return *model_.get(); }
    com::DispatchPtr model_object() { return com::DispatchPtr(model_.get()); }
    std::vector<std::string> warnings() const { return warnings_; }
    std::string target;

private:
    bool compile_fpga();
    bool compile_board();
    void warn(const std::string& line);
    void drop_documents();

    Project& project_;
    std::string netlist_;
    bool compiled_ = false;
    com::ComPtr<DesignDocument> top_;
    std::vector<com::ComPtr<DesignDocument>> documents_;
    com::ComPtr<DataModel> model_;
    std::vector<std::string> warnings_;
};

} // namespace hostkit
