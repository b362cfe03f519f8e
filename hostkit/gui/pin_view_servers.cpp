/*
 * Serves the plug-in's pin-picture dispatch objects. A schematic server loads symbols and makes
 * painter views. A footprint model editor is reached both as the "PCB" server module and through
 * the exported model type manager. Each painter view or footprint form creates its own view
 * widget, lists it in a process-wide registry for the test accessors, and passes a person's pin
 * clicks to the listener the plug-in set. Footprint calls name their form by the dispatch the
 * plug-in got back, which form_of maps back through the set of live forms, so a form has to come
 * from new_external_form before draw or any highlighted-editor call. Symbol libraries are parsed
 * once per path and cached, failures included.
 */
#include "hostkit/gui/pin_view_servers.h"

#include "hostkit/design/board_design.h"
#include "hostkit/gui/footprint_view.h"
#include "hostkit/gui/symbol_unit_view.h"
#include "hostkit/host_object.h"
#include "hostkit/journal.h"
#include "hostkit/kicad/footprint.h"
#include "hostkit/kicad/symbol_library.h"
#include "hostkit/server_modules.h"
#include "platform/dispatch_call.h"
#include "platform/files.h"

#include <QPointer>
#include <filesystem>
#include <map>
#include <set>

namespace hostkit {

using com::DispatchPtr;
using com::Member;

namespace {

// A window the plug-in holds: it tells its handle. The window belongs to the object that made it.
class ExternalForm : public TableObject<ExternalForm> {
public:
    // The QPointer makes window_handle answer 0 once the widget has been deleted, instead of
    // reading a freed window.
    explicit ExternalForm(QWidget* window) : TableObject("ExternalForm"), window_(window) {}
    static const com::DispatchTable<ExternalForm>& members() {
        static const com::DispatchTable<ExternalForm> table = {
            {0x7AF8E, Member<&ExternalForm::window_handle>}};
        return table;
    }
    // winId gives the widget a native window if it has none yet, and the handle is narrowed to the
    // int32_t the member returns.
    int32_t window_handle() { return window_ ? int32_t(window_->winId()) : 0; }

private:
    QPointer<QWidget> window_;
};

// Symbol libraries read once per file; a damaged or foreign file is remembered as such.
const kicad::SymbolLibrary* symbol_library(const std::string& path) {
    // The cache lives for the whole process. An empty optional marks a path that failed to parse,
    // so later calls return nullptr without reading the file again.
    static auto* cache = new std::map<std::string, std::optional<kicad::SymbolLibrary>>;
    auto it = cache->find(path);
    if (it == cache->end()) {
        // Stays empty when reading or parsing throws, and that empty entry is what gets cached.
        std::optional<kicad::SymbolLibrary> library;
        try {
            library = kicad::read_symbol_library(platform::ReadFileText(path));
        } catch (const std::exception& error) {
            Journal::instance().record("sch", "cannot read symbol library " + path + ": " + error.what());
        }
        // Success and failure are both stored, so each path is read at most once.
        it = cache->emplace(path, std::move(library)).first;
    }
    // The pointer refers into a std::map node, and those nodes do not move when other paths are
    // added, so it stays valid.
    return it->second ? &*it->second : nullptr;
}

// The symbol views in creation order. The ComponentPainterView constructor pushes each one and its
// destructor erases it.
std::vector<SymbolUnitView*>& symbol_views() {
    static auto* views = new std::vector<SymbolUnitView*>;
    return *views;
}
// The footprint views, maintained by FootprintForm in the same way. refresh and
// end_live_highlighting walk this list.
std::vector<FootprintView*>& footprint_views() {
    static auto* views = new std::vector<FootprintView*>;
    return *views;
}

// Holds only the unit count captured when load_component resolved the symbol.
class SchComponent : public TableObject<SchComponent> {
public:
    explicit SchComponent(int32_t parts) : TableObject("SchComponent"), parts_(parts) {}
    static const com::DispatchTable<SchComponent>& members() {
        static const com::DispatchTable<SchComponent> table = {{0x7AA71, Member<&SchComponent::part_count>}};
        return table;
    }
    int32_t part_count() { return parts_; }

private:
    int32_t parts_;
};

class ComponentPainterView : public TableObject<ComponentPainterView> {
public:
    // The view is made without a parent. The plug-in gets at it through external_form, and this
    // object deletes it.
    ComponentPainterView() : TableObject("ComponentPainterView"), view_(new SymbolUnitView) {
        symbol_views().push_back(view_);
        // Reports the selection text to the listener's 0x7A982 member. Clicks before set_listener
        // only reach the journal.
        view_->on_selection = [this](const std::string& list) {
            Journal::instance().record("sch", "pins selected " + list);
            if (listener_) com::Call(listener_.get(), 0x7A982, list);
        };
    }
    ~ComponentPainterView() override {
        // Erased before the delete so live_symbol_views cannot hand out the freed pointer. If Qt
        // already destroyed the widget, data() is null and deleting null does nothing.
        std::erase(symbol_views(), view_.data());
        delete view_.data();
    }
    static const com::DispatchTable<ComponentPainterView>& members() {
        static const com::DispatchTable<ComponentPainterView> table = {
            {0x7A978, Member<&ComponentPainterView::external_form>},
            {0x7A979, Member<&ComponentPainterView::draw>},
            {0x7A97B, Member<&ComponentPainterView::highlight>},
            {0x7A97C, Member<&ComponentPainterView::show_only>},
            {0x7A97D, Member<&ComponentPainterView::show_all>},
            {0x7A97E, Member<&ComponentPainterView::rename>},
            {0x7A980, Member<&ComponentPainterView::select>},
            {0x7A981, Member<&ComponentPainterView::set_listener>},
        };
        return table;
    }
    // Each call makes a new ExternalForm around the same widget.
    DispatchPtr external_form() { return DispatchPtr(make_object<ExternalForm>(view_.data()).get()); }
    // The trailing bool is ignored. The part number goes to set_unit, which also keeps the shapes
    // of unit 0.
    void draw(std::string name, std::string library, int32_t part, bool) {
        const kicad::SymbolLibrary* symbols = symbol_library(library);
        // A missing library or symbol leaves the previous picture as it was and only writes a
        // journal line.
        if (!symbols || !symbols->find(name)) {
            Journal::instance().record("sch", "no symbol " + name + " in " + library);
            return;
        }
        view_->set_unit(symbols->resolved(name), part);
        view_->marks_changed();
    }
    // The colour is passed as raw bits. The view reads red from the low byte. The trailing int is
    // ignored.
    void highlight(std::string list, int32_t colour, int32_t) {
        view_->marks().highlight(list, uint32_t(colour));
        view_->marks_changed();
    }
    void show_only(std::string list) {
        view_->marks().show_only(list);
        view_->marks_changed();
    }
    void show_all() {
        view_->marks().show_all();
        view_->marks_changed();
    }
    void rename(std::string labels) {
        view_->marks().rename(labels);
        view_->marks_changed();
    }
    void select(std::string list) {
        view_->marks().select(list);
        view_->marks_changed();
    }
    void set_listener(DispatchPtr listener) { listener_ = std::move(listener); }

private:
    QPointer<SymbolUnitView> view_;
    DispatchPtr listener_;
};

class SchServer : public TableObject<SchServer> {
public:
    SchServer() : TableObject("SchServer") {}
    static const com::DispatchTable<SchServer>& members() {
        static const com::DispatchTable<SchServer> table = {
            {0x7AC2A, Member<&SchServer::load_component>},
            {0x7AC2E, Member<&SchServer::new_painter_view>},
            {0x7AC25, Member<&SchServer::live_mode>},
        };
        return table;
    }
    // Returns a null dispatch for an unknown library or symbol, and also when resolving the symbol
    // throws.
    DispatchPtr load_component(std::string name, std::string library) {
        const kicad::SymbolLibrary* symbols = symbol_library(library);
        if (!symbols || !symbols->find(name)) return {};
        try {
            return DispatchPtr(make_object<SchComponent>(symbols->resolved(name).unit_count()).get());
        } catch (const std::exception& error) {
            Journal::instance().record("sch", "cannot load " + name + ": " + error.what());
            return {};
        }
    }
    DispatchPtr new_painter_view() { return DispatchPtr(make_object<ComponentPainterView>().get()); }
    // Only journals; it changes no view.
    void live_mode(bool on) {
        Journal::instance().record("sch", std::string("live mode ") + (on ? "on" : "off"));
    }
};

// The footprint editor's view of one external form.
class FootprintForm : public TableObject<FootprintForm> {
public:
    // Registering in forms() is what lets from() recognise this object when the plug-in passes it
    // back.
    FootprintForm() : TableObject("FootprintForm"), view_(new FootprintView) {
        footprint_views().push_back(view_);
        forms().insert(this);
        view_->on_selection = [this](const std::string& list) {
            Journal::instance().record("pcblib", "pins selected " + list);
            if (listener_) com::Call(listener_.get(), 0x7ADDC, list);
        };
    }
    ~FootprintForm() override {
        forms().erase(this);
        std::erase(footprint_views(), view_.data());
        delete view_.data();
    }
    static const com::DispatchTable<FootprintForm>& members() {
        static const com::DispatchTable<FootprintForm> table = {
            {0x7AF8E, Member<&FootprintForm::window_handle>}};
        return table;
    }
    int32_t window_handle() { return view_ ? int32_t(view_->winId()) : 0; }
    FootprintView& view() { return *view_; }
    void set_listener(DispatchPtr listener) { listener_ = std::move(listener); }

    // The form behind a dispatch the plug-in passes back; nullptr for anything else.
    static FootprintForm* from(const DispatchPtr& form) {
        // Compares by identity: each live form is cast to IDispatch and compared with the pointer
        // the plug-in passed. Any other object gives nullptr.
        for (FootprintForm* known : forms())
            if (static_cast<com::IDispatch*>(known) == form.get()) return known;
        return nullptr;
    }

private:
    static std::set<FootprintForm*>& forms() {
        static auto* set = new std::set<FootprintForm*>;
        return *set;
    }
    QPointer<FootprintView> view_;
    DispatchPtr listener_;
};

// Throws for anything that is not a live form, so every footprint call that takes a form stops
// before it touches a view.
FootprintForm& form_of(const DispatchPtr& form) {
    FootprintForm* known = FootprintForm::from(form);
    if (!known) throw std::invalid_argument("not a footprint editor form");
    return *known;
}

// Holds no state: every call names the form it acts on.
class HighlightedEditorForm : public TableObject<HighlightedEditorForm> {
public:
    HighlightedEditorForm() : TableObject("HighlightedEditorForm") {}
    static const com::DispatchTable<HighlightedEditorForm>& members() {
        static const com::DispatchTable<HighlightedEditorForm> table = {
            {0x7ADD9, Member<&HighlightedEditorForm::highlight>},
            {0x7ADDA, Member<&HighlightedEditorForm::show_only>},
            {0x7ADDB, Member<&HighlightedEditorForm::select>},
            {0x7ADDD, Member<&HighlightedEditorForm::set_listener>},
        };
        return table;
    }
    void highlight(DispatchPtr form, std::string list, int32_t colour, int32_t) {
        FootprintView& view = form_of(form).view();
        view.marks().highlight(list, uint32_t(colour));
        view.marks_changed();
    }
    void show_only(DispatchPtr form, std::string list) {
        FootprintView& view = form_of(form).view();
        view.marks().show_only(list);
        view.marks_changed();
    }
    void select(DispatchPtr form, std::string list) {
        FootprintView& view = form_of(form).view();
        view.marks().select(list);
        view.marks_changed();
    }
    void set_listener(DispatchPtr form, DispatchPtr listener) {
        form_of(form).set_listener(std::move(listener));
    }
};

class FootprintModelEditor : public TableObject<FootprintModelEditor> {
public:
    FootprintModelEditor() : TableObject("FootprintModelEditor") {}
    static const com::DispatchTable<FootprintModelEditor>& members() {
        static const com::DispatchTable<FootprintModelEditor> table = {
            {0x7AD88, Member<&FootprintModelEditor::new_external_form>},
            {0x7AD89, Member<&FootprintModelEditor::draw>},
            {0x7ADD8, Member<&FootprintModelEditor::highlighted_form>},
            // The PCB server's live highlighting of a board document (begin, end, refresh).
            {0x7BA31, Member<&FootprintModelEditor::begin_live_highlighting>},
            {0x7BA32, Member<&FootprintModelEditor::end_live_highlighting>},
            {0x7BA33, Member<&FootprintModelEditor::refresh>},
        };
        return table;
    }
    // Only journals. Lit pads first appear on refresh.
    void begin_live_highlighting(std::string file) {
        Journal::instance().record("pcb", "live highlighting on " + file);
    }
    void end_live_highlighting(std::string file) {
        Journal::instance().record("pcb", "live highlighting off " + file);
        // Clears the lit pads on every footprint view, whatever the file.
        for (FootprintView* view : footprint_views())
            view->set_lit_pads({});
    }
    // The footprint views show the board's lit nets on the pads of the components placed with them.
    void refresh(std::string file) {
        Journal::instance().record("pcb", "refresh " + file);
        // Each view asks for the pads of its current footprint's name, so a form that has not been
        // drawn yet asks with the name of an empty footprint.
        for (FootprintView* view : footprint_views())
            view->set_lit_pads(lit_pads(file, view->footprint().name));
    }
    DispatchPtr new_external_form() { return DispatchPtr(make_object<FootprintForm>().get()); }
    // The data file is a footprint file, or a folder of them (".pretty") holding "<name>.kicad_mod".
    void draw(DispatchPtr form, std::string name, std::string data_file) {
        FootprintForm& target = form_of(form);
        std::string file = data_file;
        // For example, "lib.pretty" and "R_0603" become "lib.pretty/R_0603.kicad_mod". A plain
        // file is used as given.
        if (std::filesystem::is_directory(file)) file += "/" + name + ".kicad_mod";
        try {
            target.view().set_footprint(kicad::read_footprint(platform::ReadFileText(file)));
        } catch (const std::exception& error) {
            Journal::instance().record("pcblib",
                                       "cannot draw " + name + " from " + data_file + ": " + error.what());
            // On failure the view shows an empty footprint rather than keeping the previous one.
            target.view().set_footprint(kicad::Footprint{});
        }
        // Runs on both paths, so the marks are re-applied to whatever footprint is now shown.
        target.view().marks_changed();
    }
    DispatchPtr highlighted_form() { return DispatchPtr(make_object<HighlightedEditorForm>().get()); }
};

class PcbLibModelType : public TableObject<PcbLibModelType> {
public:
    PcbLibModelType() : TableObject("ModelType PCBLIB") {}
    static const com::DispatchTable<PcbLibModelType>& members() {
        static const com::DispatchTable<PcbLibModelType> table = {
            {0x7C14F, Member<&PcbLibModelType::server_name>},
            {0x7ADDE, Member<&PcbLibModelType::model_editor>},
        };
        return table;
    }
    std::string server_name() { return "PCB"; }
    // Each call makes a new editor, separate from the one registered as "PCB". Forms are shared
    // through the static set, so any editor can draw into them.
    DispatchPtr model_editor() { return DispatchPtr(make_object<FootprintModelEditor>().get()); }
};

class ModelTypeManager : public TableObject<ModelTypeManager> {
public:
    ModelTypeManager() : TableObject("ModelTypeManager") {}
    static const com::DispatchTable<ModelTypeManager>& members() {
        static const com::DispatchTable<ModelTypeManager> table = {
            {0x7ADE5, Member<&ModelTypeManager::model_type>}};
        return table;
    }
    DispatchPtr model_type(std::string name) {
        // Matches "PCBLIB" regardless of case. Any other name gives a null dispatch.
        if (!platform::SameTextIgnoringCase(name, "PCBLIB")) return {};
        return DispatchPtr(make_object<PcbLibModelType>().get());
    }
};

// Created on first call and given one extra reference, so the count cannot fall to zero when the
// plug-in releases all of its own references.
ModelTypeManager& model_type_manager() {
    // Never freed: the plug-in may hold it until the process ends.
    static ModelTypeManager* manager = [] {
        auto* m = new ModelTypeManager();
        m->AddRef();
        return m;
    }();
    return *manager;
}

} // namespace

// Registers only a missing module, so repeated calls keep the objects registered first.
void register_pin_view_servers() {
    if (!find_server_module("Sch"))
        register_server_module("Sch", DispatchPtr(make_object<SchServer>().get()));
    if (!find_server_module("PCB"))
        register_server_module("PCB", DispatchPtr(make_object<FootprintModelEditor>().get()));
}

// Returns a copy, so later view creation or deletion does not change the caller's vector.
std::vector<SymbolUnitView*> live_symbol_views() {
    return symbol_views();
}

std::vector<FootprintView*> live_footprint_views() {
    return footprint_views();
}

} // namespace hostkit

// Each call adds one reference for the caller to release. A null out-pointer gives E_POINTER and
// leaves the count unchanged.
extern "C" __attribute__((visibility("default"))) com::HRESULT GetModelTypeManager(com::IDispatch** object) {
    if (!object) return com::E_POINTER;
    hostkit::ModelTypeManager& manager = hostkit::model_type_manager();
    manager.AddRef();
    *object = &manager;
    return com::S_OK;
}
