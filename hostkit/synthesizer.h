// The host's synthesizer, handed out as "GetEditVHDLSynthesizer" of "EditVHDL.DLL": it says which
// synthesizer a project uses (member 7C901: the project's full path -> the synthesizer's name) and
// synthesizes a project's Verilog with yosys into the EDIF netlist the build flow starts from. yosys maps
// the design to its simple gate cells (AND, OR, XOR, MUX, ... and D flip-flops on either edge), splits
// every bus into single-bit ports named "led[0]", and writes each register's start-up level.
//
// A project names its synthesizer, top-level entity and sources in its file (see project_file.h):
//
//     [Project]
//     Device=EP2AGX45CU17C4
//     Synthesizer=Altera Quartus II      ; optional: the host's own synthesizer otherwise
//     TopLevelEntity=blinky              ; optional: the project's name otherwise
//     [Documents]
//     Source=blinky.v                    ; relative to the project file, in project order
//     Constraints=blinky_pins.tcl
#pragma once

#include "hostkit/host_object.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hostkit {

class Project;

inline constexpr const char* kHostSynthesizerName = "Vexlo Synthesis (yosys)";

class Synthesizer : public TableObject<Synthesizer> {
public:
    static Synthesizer& instance();
    static const com::DispatchTable<Synthesizer>& members();

    // The synthesizer a project uses: its "Synthesizer" setting, else the host's own. A path that names
    // no project the host can open answers the host's own too.
    std::string synthesizer_name(std::string project_path);

    struct Result {
        bool ok = false;
        std::string edif;  // the netlist written
        std::string log;   // what yosys printed
        std::string error; // why it failed; empty on success
    };
    // Synthesizes the project's Verilog documents (".v", ".sv") for its top-level entity into `edif`
    // (default: "<project name>.edf" beside the project file). A failure leaves no netlist behind.
    Result synthesize(const Project& project, const std::string& edif = "") const;

    // What a host does before a build: synthesize a project that uses the host's own synthesizer into
    // `edif` when that netlist is missing or older than a Verilog file beside the project. Nothing (no
    // value) when no synthesis was needed: another synthesizer, no Verilog, or an up-to-date netlist.
    std::optional<Result> synthesize_if_stale(const Project& project, const std::string& project_path,
                                              const std::string& edif);

    // The top module's interface: its ports as yosys elaborates them, written as RTLIL text into `rtlil`
    // (Result::edif names that file).
    Result elaborate(const Project& project, const std::string& rtlil) const;

    // The yosys script for those sources.
    static std::string script(const std::vector<std::string>& sources, const std::string& top,
                              const std::string& edif);

    // The yosys program: "yosys" on PATH unless set here or by VEXLO_YOSYS.
    void set_program(std::string program) { program_ = std::move(program); }
    std::string program() const;

private:
    Synthesizer() : TableObject("EditVHDLSynthesizer") {}
    // Runs yosys on the script made for the project's Verilog sources and top module; the run succeeds
    // when yosys ends well and `output` exists.
    Result run(const Project& project, const std::string& output,
               const std::function<std::string(const std::vector<std::string>&, const std::string&)>&
                   make_script) const;
    std::string program_;
};

} // namespace hostkit
