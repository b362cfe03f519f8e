/*
 * Builds a project's design documents on each compile and keeps them with a fresh data model.
 * compile() drops the previous documents, picks the FPGA or board path by kind(), and raises the
 * compiled notification whatever the outcome. The FPGA path elaborates the top module's ports
 * through the synthesizer into a temporary file, merges pin assignments from the project's ".tcl"
 * and ".qsf" documents, checks balls against the device when its balls can be read, and builds one
 * top document. The board path reads the KiCad netlist and builds a schematic and a PCB document.
 * Every problem goes through warn(), which keeps it and writes it to the output view.
 */
#include "hostkit/design/project_design.h"

#include "hostkit/design/board_design.h"
#include "hostkit/design/fpga_design.h"
#include "hostkit/design/notifications.h"
#include "hostkit/device_manager.h"
#include "hostkit/kicad/device_component.h"
#include "hostkit/kicad/netlist.h"
#include "hostkit/project.h"
#include "hostkit/synthesizer.h"
#include "hostkit/workspace.h"
#include "platform/files.h"

#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

namespace hostkit {

namespace fs = std::filesystem;

namespace {

// Extensions compare without regard to case, so "top.V" matches ".v".
bool has_extension(const std::string& path, std::initializer_list<const char*> extensions) {
    const std::string ext = platform::ExtractFileExt(path);
    for (const char* e : extensions)
        if (platform::SameTextIgnoringCase(ext, e)) return true;
    return false;
}

// Later files override what earlier ones set for a port.
void merge(PinAssignments& into, const PinAssignments& from) {
    // An empty device in a later file keeps the earlier one.
    if (!from.device.empty()) into.device = from.device;
    for (const PinAssignment& p : from.ports) {
        // Ports match by exact name, and when several entries share a name the last one is the one
        // updated.
        PinAssignment* found = nullptr;
        for (PinAssignment& q : into.ports)
            if (q.port == p.port) found = &q;
        if (!found) {
            into.ports.push_back(p);
            continue;
        }
        // A field is overwritten only when the later file sets it: if a first file gives led[0]
        // ball A1 and a second gives only its I/O standard, A1 stays.
        for (auto field : {&PinAssignment::ball, &PinAssignment::io_standard, &PinAssignment::slew_rate,
                           &PinAssignment::drive_strength})
            if (!(p.*field).empty()) found->*field = p.*field;
    }
    // Warnings of every file are kept, in file order.
    into.warnings.insert(into.warnings.end(), from.warnings.begin(), from.warnings.end());
}

// The balls of a device the device manager knows; none (no check) otherwise.
std::vector<std::string> device_balls(const std::string& device, std::string& package) {
    // An empty list tells the caller to skip the ball check, both for an unknown device and for
    // one whose component cannot be read.
    std::vector<std::string> balls;
    const com::DispatchPtr driver = DeviceManager::instance().device_by_name(device);
    if (!driver) return balls;
    // Read failures are swallowed, so a driver that fails only turns the check off.
    try {
        const kicad::DeviceComponent component = kicad::read_device_component(driver.get(), true);
        package = component.package.name;
        for (const kicad::DeviceBall& ball : component.balls)
            balls.push_back(ball.number);
    } catch (const std::exception&) {
        balls.clear();
    }
    return balls;
}

} // namespace

// Documents must forget the project before the referenced project can go away.
ProjectDesign::~ProjectDesign() {
    drop_documents();
}

std::string ProjectDesign::kind() const {
    // A netlist set on the design makes it a board project even when the project file is not
    // ".PrjPcb".
    if (!netlist_.empty() || has_extension(project_.path(), {".PrjPcb"})) return kPcbProjectKind;
    return kFpgaProjectKind;
}

DesignDocument* ProjectDesign::document(const std::string& path) const {
    // The first document whose path matches without regard to case.
    for (const auto& d : documents_)
        if (platform::SameTextIgnoringCase(d->path(), path)) return d.get();
    return nullptr;
}

void ProjectDesign::warn(const std::string& line) {
    warnings_.push_back(line);
    Workspace::instance().output().write_line(line, false, false);
}

void ProjectDesign::drop_documents() {
    // Documents point back at the project without a count; whoever still holds one sees no project.
    for (const auto& d : documents_)
        d->forget_project();
    documents_.clear();
    top_ = {};
}

// Old documents, warnings and model go first, so nothing from the last compile survives a failed
// one.
bool ProjectDesign::compile() {
    drop_documents();
    warnings_.clear();
    model_ = make_object<DataModel>();
    compiled_ = kind() == kPcbProjectKind ? compile_board() : compile_fpga();
    // Raised even when compiling failed.
    Notifications::instance().document_event(eProjectCompiled, project_.path(), kind());
    return compiled_;
}

bool ProjectDesign::compile_fpga() {
    const std::string name = platform::ExtractFileName(project_.path());
    // The process id and project name keep concurrent elaborations from sharing a temporary file.
    const std::string rtlil =
        (fs::temp_directory_path() / fmt::format("vexlo_ports_{}_{}.il", getpid(), project_.name())).string();
    const Synthesizer::Result result = Synthesizer::instance().elaborate(project_, rtlil);
    std::string text;
    // The file is read only on success but removed either way; the error_code keeps a failed
    // removal from throwing.
    if (result.ok) text = platform::ReadFileText(rtlil);
    std::error_code ignored;
    fs::remove(rtlil, ignored);
    if (!result.ok) {
        warn(fmt::format("{}: the top module's ports cannot be read: {}", name, result.error));
        return false;
    }
    // The top module is the "TopLevelEntity" setting, else the project's name.
    const std::string top = project_.setting("TopLevelEntity", project_.name());
    std::vector<DesignPort::Shape> ports;
    try {
        ports = read_rtlil_ports(text, top);
    } catch (const std::exception& e) {
        warn(fmt::format("{}: {}", name, e.what()));
        return false;
    }
    PinAssignments pins;
    std::string top_source;
    // Pin files merge in the project's document order, so later ones override; a file that cannot
    // be read or parsed is reported and skipped.
    for (const std::string& document : project_.documents()) {
        if (has_extension(document, {".tcl", ".qsf"})) {
            try {
                merge(pins, read_pin_assignments(platform::ReadFileText(document),
                                                 platform::ExtractFileName(document)));
            } catch (const std::exception& e) {
                warn(fmt::format("{}: {}", name, e.what()));
            }
        }
        // The top-level document is the Verilog file that holds the top module.
        if (top_source.empty() && has_extension(document, {".v", ".sv"})) {
            try {
                const std::string source = platform::ReadFileText(document);
                // A plain text search: the first Verilog document whose text contains "module "
                // followed by the top's name. Unreadable files are passed over.
                if (source.find("module " + top) != std::string::npos) top_source = document;
            } catch (const std::exception&) {
            }
        }
    }
    std::string package = "device's";
    // The "Device" setting wins over a device named in the pin files.
    const std::string device = project_.setting("Device", pins.device);
    if (const std::vector<std::string> balls = device_balls(device, package); !balls.empty())
        check_balls(pins, balls, package);
    for (const std::string& w : pins.warnings)
        warn(fmt::format("{}: {}", name, w));
    for (const PinAssignment& p : pins.ports) {
        bool known = false;
        for (const DesignPort::Shape& port : ports)
            known = known || p.port == port.name || p.port.rfind(port.name + "[", 0) == 0;
        if (!known) warn(fmt::format("{}: {} is assigned but is not a port of {}", name, p.port, top));
    }
    // With no matching source, the top document is named "<top>.v" beside the project file,
    // whether or not that file exists.
    if (top_source.empty()) top_source = (fs::path(project_.path()).parent_path() / (top + ".v")).string();
    top_ = make_object<DesignDocument>(top_source, "SCH", &project_);
    build_fpga_top_document(*top_.get(), *model_.get(), ports, pins);
    documents_.push_back(top_);
    return true;
}

bool ProjectDesign::compile_board() {
    const std::string name = platform::ExtractFileName(netlist_);
    kicad::Netlist netlist;
    try {
        netlist = kicad::read_netlist(platform::ReadFileText(netlist_));
    } catch (const std::exception& e) {
        warn(fmt::format("{}: {}", name, e.what()));
        // The project is then left with no documents, since compile() dropped them first.
        return false;
    }
    for (const std::string& w : netlist.warnings)
        warn(fmt::format("{}: {}", name, w));
    // "/b/board.net" gives "/b/board", so the documents are "/b/board.kicad_sch" and
    // "/b/board.kicad_pcb".
    const std::string stem = platform::ChangeFileExt(netlist_, "");
    auto schematic = make_object<DesignDocument>(stem + ".kicad_sch", "SCH", &project_);
    auto pcb = make_object<DesignDocument>(stem + ".kicad_pcb", "PCB", &project_);
    build_board_documents(*schematic.get(), *pcb.get(), *model_.get(), netlist);
    documents_ = {schematic, pcb};
    // The schematic is the top-level document.
    top_ = schematic;
    return true;
}

} // namespace hostkit
