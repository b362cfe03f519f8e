/*
 * Serves the one workspace object over dispatch: its message manager, its output view, and read
 * access to the open projects kept by Projects. The workspace owns the messages and output, so
 * reset() clears them; the projects belong to Projects and stay open. GetWorkspace hands the
 * object out with a reference added, unless availability was turned off. print() lists messages,
 * output and projects as text.
 */
#include "hostkit/workspace.h"

#include "hostkit/journal.h"
#include "hostkit/project.h"
#include "platform/files.h"

#include <stdexcept>

namespace hostkit {

using namespace com;

Workspace& Workspace::instance() {
    // Never freed: the plug-in keeps its reference until it is unloaded, which may be after the host
    // kit's own statics are gone.
    static Workspace* workspace = [] {
        auto* w = new Workspace();
        w->AddRef();
        return w;
    }();
    return *workspace;
}

// The message manager is made once here and only cleared later, so a reference handed out by
// message_manager_object keeps reaching the live panel.
Workspace::Workspace() : TableObject("Workspace"), messages_(make_object<MessageManager>()) {}

const DispatchTable<Workspace>& Workspace::members() {
    static const DispatchTable<Workspace> table = {
        {0x7C1D9, Member<&Workspace::message_manager_object>},
        {0x7A6AF, Member<&Workspace::write_output_line>},
        {0x7A6C7, Member<&Workspace::output_view_number>},
        {0x7A6A5, Member<&Workspace::project_by_path>},
        {0x7A69C, Member<&Workspace::project_count>},
        {0x7A69A, Member<&Workspace::project>},
    };
    return table;
}

DispatchPtr Workspace::message_manager_object() {
    return DispatchPtr(messages_.get());
}

void Workspace::write_output_line(std::string text, bool first, bool second) {
    output_.write_line(text, first, second);
}

int32_t Workspace::output_view_number() {
    return output_.view_number();
}

// An empty path finds nothing; an exact find comes first, so the case-blind scan only runs when it
// misses.
DispatchPtr Workspace::project_by_path(std::string path) {
    if (path.empty()) return {};
    if (ComPtr<Project> found = Projects::instance().find(path)) return DispatchPtr(found.get());
    // The host's file names match without regard to case.
    const std::string wanted = Projects::normalize(path);
    // The first project in all() whose path matches the normalized path without regard to case is
    // returned.
    for (const ComPtr<Project>& p : Projects::instance().all())
        if (platform::SameTextIgnoringCase(p->path(), wanted)) return DispatchPtr(p.get());
    return {};
}

int32_t Workspace::project_count() {
    return static_cast<int32_t>(Projects::instance().all().size());
}

DispatchPtr Workspace::project(int32_t index) {
    const auto& all = Projects::instance().all();
    // The sign is checked before the cast; with three projects, indexes 0 to 2 answer and -1 or 3
    // throw std::out_of_range naming the index.
    if (index < 0 || static_cast<size_t>(index) >= all.size())
        throw std::out_of_range("project index " + std::to_string(index));
    return DispatchPtr(all[static_cast<size_t>(index)].get());
}

std::string Workspace::print() const {
    // Order is messages, output with its view number, then each project's path followed by its
    // generated files, each indented.
    std::string out = "Messages:\n" + messages_->print() + "Output (view " +
                      std::to_string(output_.view_number()) + "):\n" + output_.print() + "Projects:\n";
    for (const ComPtr<Project>& p : Projects::instance().all()) {
        out += p->path() + "\n";
        for (const std::string& file : p->generated_files())
            out += "  generated: " + file + "\n";
    }
    return out;
}

void Workspace::reset() {
    messages_->clear();
    output_.clear();
    // Availability returns to on, so a test that turned GetWorkspace off does not leak into the
    // next one.
    available_ = true;
}

} // namespace hostkit

// ---- entry point the plug-in looks up at run time ("GetWorkspace" of "WorkspaceManager.DLL")

extern "C" __attribute__((visibility("default"))) com::HRESULT GetWorkspace(com::IDispatch** object) {
    // A null destination is refused; otherwise it is cleared first, so a failure always leaves it
    // null.
    if (!object) return com::E_POINTER;
    *object = nullptr;
    hostkit::Workspace& workspace = hostkit::Workspace::instance();
    if (!workspace.available()) return com::E_FAIL;
    // The caller owns the added reference and releases it; the static keeps its own.
    workspace.AddRef();
    *object = &workspace;
    return com::S_OK;
}
