/*
 * Backs each host project with a ProjectFile read from its path and rewritten whole after every
 * change that alters a value. The same object also answers the plug-in through dispatch tables.
 * Settings live in the [Project] section and option sections carry the "Options:" prefix, so both
 * share one file. Design members all go through design(), which builds the ProjectDesign on first
 * use. Projects keeps one Project per normalized path, so every holder reads and writes the same
 * in-memory file.
 */
#include "hostkit/project.h"

#include "hostkit/design/notifications.h"
#include "hostkit/design/project_design.h"
#include "hostkit/journal.h"
#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hostkit {

using namespace com;

namespace {

constexpr const char* kSettingsSection = "Project";
// Put before every option section name: option section "Translate" is stored as
// "[Options:Translate]", and option_sections strips it again.
constexpr const char* kOptionsPrefix = "Options:";
constexpr const char* kDocumentsSection = "Documents";

// The options storage as the plug-in sees it; holds its project.
class OptionsStorage : public TableObject<OptionsStorage> {
public:
    explicit OptionsStorage(ComPtr<Project> project)
        : TableObject("OptionsStorage"), project_(std::move(project)) {}
    static const DispatchTable<OptionsStorage>& members() {
        static const DispatchTable<OptionsStorage> table = {
            {0x17A, Member<&OptionsStorage::write>},
            {0x17C, Member<&OptionsStorage::read>},
            {0x17D, Member<&OptionsStorage::remove>},
        };
        return table;
    }
    void write(std::string section, std::string name, std::string value) {
        project_->write_option(section, name, value);
    }
    std::string read(std::string section, std::string name, std::string fallback) {
        return project_->read_option(section, name, fallback);
    }
    void remove(std::string section, std::string name) { project_->remove_option(section, name); }

private:
    ComPtr<Project> project_;
};

// A project document as the plug-in reads it.
class ProjectDocument : public TableObject<ProjectDocument> {
public:
    explicit ProjectDocument(std::string path) : TableObject("Document"), path_(std::move(path)) {}
    static const DispatchTable<ProjectDocument>& members() {
        static const DispatchTable<ProjectDocument> table = {
            {0x7A26B, Member<&ProjectDocument::file_name>},
        };
        return table;
    }
    // Answers the path it was made with, unchanged; Project::document passes the full path taken
    // from documents().
    std::string file_name() { return path_; }

private:
    std::string path_;
};

} // namespace

Project::Project(std::string path) : TableObject("Project"), path_(std::move(path)) {
    reload();
}

Project::~Project() = default;

ProjectDesign& Project::design() {
    // Built on first use and owned by the project; documents() and document() only consult it when
    // it already exists, so listing documents never creates a design.
    if (!design_) design_ = std::make_unique<ProjectDesign>(*this);
    return *design_;
}

std::string Project::kind() {
    return design().kind();
}

DispatchPtr Project::top_level_document() {
    return DispatchPtr(design().top_level());
}

void Project::compile() {
    // Recorded before compiling, so the journal shows the attempt even when compile throws.
    Journal::instance().record("project", platform::ExtractFileName(path_) + ": compile");
    design().compile();
}

DispatchPtr Project::data_model() {
    return design().model_object();
}

void Project::select_configuration(std::string target) {
    Journal::instance().record("project", platform::ExtractFileName(path_) + ": configuration " + target);
    design().target = std::move(target);
}

DispatchPtr Project::document_by_file_name(std::string path) {
    return DispatchPtr(design().document(path));
}

// Members of the project object; other host services add theirs here.
const DispatchTable<Project>& Project::members() {
    static const DispatchTable<Project> table = {
        {0x7A158, Member<&Project::add_generated_file>},
        {0x7A15E, Member<&Project::full_path>},
        {0x7A171, Member<&Project::user_id_text>},
        {0x7A17E, Member<&Project::options_storage>},
        {0x7A1A6, Member<&Project::owner_project>},
        {0x7A14F, Member<&Project::document_count>},
        {0x7A147, Member<&Project::document>},
        {0x7A16E, Member<&Project::kind>},
        {0x7A15F, Member<&Project::name_text>},
        {0x7A165, Member<&Project::top_level_document>},
        {0x7A178, Member<&Project::compile>},
        {0x7C870, Member<&Project::data_model>},
        {0x7A157, Member<&Project::select_configuration>},
        {0x7A163, Member<&Project::document_by_file_name>},
    };
    return table;
}

void Project::add_generated_file(std::string path) {
    // An empty path is refused with std::invalid_argument before anything is recorded.
    if (path.empty()) throw std::invalid_argument("generated file without a path");
    // A path already listed in any letter case is ignored without a journal entry: adding
    // "OUT.EDF" after "out.edf" leaves one entry with the first spelling.
    for (const std::string& known : generated_files_)
        if (platform::SameTextIgnoringCase(known, path)) return;
    Journal::instance().record("project", platform::ExtractFileName(path_) + ": generated " + path);
    generated_files_.push_back(std::move(path));
}

void Project::add_document(const std::string& path) {
    added_documents_.push_back(path);
}

std::vector<std::string> Project::documents() const {
    std::vector<std::string> all = file_documents_;
    all.insert(all.end(), added_documents_.begin(), added_documents_.end());
    // Documents the design made that are no files of the project (a board's schematic and PCB).
    if (design_)
        for (const auto& d : design_->documents()) {
            // A design document is appended only when no listed path matches it ignoring case:
            // with "/w/Top.sch" from the file and "/w/top.sch" in the design, the list keeps the
            // file's spelling once.
            bool listed = false;
            for (const std::string& path : all)
                listed = listed || platform::SameTextIgnoringCase(path, d->path());
            if (!listed) all.push_back(d->path());
        }
    return all;
}

int32_t Project::document_count() {
    return static_cast<int32_t>(documents().size());
}

DispatchPtr Project::document(int32_t index) {
    // The list is rebuilt on each call, so an index refers to the list as it is now; count and
    // index agree only while nothing is added in between.
    const std::vector<std::string> all = documents();
    // Negative or past-the-end indexes throw std::out_of_range naming the index and the project
    // path.
    if (index < 0 || size_t(index) >= all.size())
        throw std::out_of_range("document " + std::to_string(index) + " of " + path_);
    // Prefers the design's own document object for that path; otherwise answers a plain
    // ProjectDocument that knows only its file name.
    if (design_)
        if (DesignDocument* d = design_->document(all[size_t(index)])) return DispatchPtr(d);
    return DispatchPtr(make_object<ProjectDocument>(all[size_t(index)]).get());
}

std::string Project::name() const {
    const std::string file = platform::ExtractFileName(path_);
    const std::string ext = platform::ExtractFileExt(file);
    return file.substr(0, file.size() - ext.size());
}

std::string Project::setting(const std::string& name, const std::string& fallback) const {
    return file_.get(kSettingsSection, name, fallback);
}

void Project::set_setting(const std::string& name, const std::string& value) {
    // ProjectFile::set answers false when the value is already stored, so writing an unchanged
    // setting never touches the disk.
    if (file_.set(kSettingsSection, name, value)) save();
}

std::string Project::read_option(const std::string& section, const std::string& name,
                                 const std::string& fallback) const {
    return file_.get(kOptionsPrefix + section, name, fallback);
}

bool Project::has_option(const std::string& section, const std::string& name) const {
    return file_.has(kOptionsPrefix + section, name);
}

void Project::write_option(const std::string& section, const std::string& name, const std::string& value) {
    if (file_.set(kOptionsPrefix + section, name, value)) save();
}

void Project::remove_option(const std::string& section, const std::string& name) {
    // Saves only when an entry was removed; removing the last entry of a section drops the section
    // from the file as well.
    if (file_.remove(kOptionsPrefix + section, name)) save();
}

std::vector<std::string> Project::option_sections() const {
    std::vector<std::string> names;
    const std::string prefix = kOptionsPrefix;
    for (const auto& s : file_.sections())
        if (s.name.compare(0, prefix.size(), prefix) == 0) names.push_back(s.name.substr(prefix.size()));
    return names;
}

ProjectFile::Entries Project::options_of(const std::string& section) const {
    const ProjectFile::Section* s = file_.find(kOptionsPrefix + section);
    return s ? s->entries : ProjectFile::Entries();
}

void Project::reload() {
    std::error_code error;
    // Cleared first so a reload replaces the file's documents instead of listing them twice;
    // documents added at run time are kept.
    file_documents_.clear();
    // A missing file gives an empty project; with the error_code form a failed check does not
    // throw and is treated as missing.
    if (!std::filesystem::exists(path_, error)) {
        file_ = ProjectFile();
        return;
    }
    const std::string text = platform::ReadFileText(path_);
    // Saving rewrites the whole file: a file that is not a project would be lost.
    if (const std::string why = ProjectFile::refusal(text); !why.empty())
        throw std::runtime_error("\"" + path_ + "\" is not a project file: " + why);
    file_ = ProjectFile::parse(text);
    if (const ProjectFile::Section* section = file_.find(kDocumentsSection)) {
        // Relative entries are resolved against the folder of the absolute project path:
        // "src/top.v" in "/w/p/blink.PrjFpg" becomes "/w/p/src/top.v". Absolute entries stay as
        // they are.
        const std::filesystem::path folder = std::filesystem::absolute(path_, error).parent_path();
        for (const auto& entry : section->entries) {
            const std::filesystem::path document(entry.second);
            file_documents_.push_back(document.is_absolute() ? document.string()
                                                             : (folder / document).string());
        }
    }
}

void Project::save() const {
    // Written beside the file and renamed over it, so a failed write never leaves half a project.
    const std::string temporary = path_ + ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << file_.print();
        out.close();
        // Checked after close, so a failure while flushing counts too; the temporary file is
        // deleted before throwing.
        if (!out) {
            std::remove(temporary.c_str());
            throw std::runtime_error("cannot write project file \"" + path_ + "\"");
        }
    }
    // The old project file is replaced only once the new text is fully written; if the rename
    // fails, the old file stays as it was.
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write project file \"" + path_ + "\"");
    }
}

DispatchPtr Project::options_storage() {
    // Each call makes a new storage object that holds this project, so all storages of one project
    // share its file and its saves.
    return DispatchPtr(make_object<OptionsStorage>(ComPtr<Project>(this)).get());
}

// ---- open projects

Projects& Projects::instance() {
    static Projects projects;
    return projects;
}

std::string Projects::normalize(const std::string& path) {
    // Gives open and find one key per file: "./p/../blink.PrjFpg" taken from "/w" becomes
    // "/w/blink.PrjFpg". The comparison in find is exact-case.
    return std::filesystem::absolute(path).lexically_normal().string();
}

ComPtr<Project> Projects::open(const std::string& path) {
    // A project already open under the same normalized path is returned as it is, so every caller
    // shares one object.
    if (ComPtr<Project> found = find(path)) return found;
    ComPtr<Project> project = make_object<Project>(normalize(path));
    projects_.push_back(project);
    return project;
}

ComPtr<Project> Projects::find(const std::string& path) const {
    const std::string wanted = normalize(path);
    for (const auto& project : projects_)
        if (project->path() == wanted) return project;
    return {};
}

ComPtr<Project> Projects::open_board(const std::string& netlist) {
    // The board project's path is the netlist's normalized path with its extension changed to
    // ".PrjPcb".
    const std::string path = platform::ChangeFileExt(normalize(netlist), ".PrjPcb");
    ComPtr<Project> project = find(path);
    if (!project) {
        project = make_object<Project>(path);
        projects_.push_back(project);
    }
    // Set and compiled on every call, also for a project already open, so opening the same netlist
    // again rebuilds its design.
    project->design().set_netlist(normalize(netlist));
    project->compile();
    return project;
}

void Projects::close(const std::string& path) {
    const std::string wanted = normalize(path);
    // Taken before the erase, so the project can still be closed and named after it leaves the
    // list.
    ComPtr<Project> closing = find(wanted);
    if (!closing) return;
    std::erase_if(projects_, [&](const ComPtr<Project>& p) { return p->path() == wanted; });
    // The design is closed after the project leaves the list; then the views are told the
    // project's path and kind.
    closing->design().close();
    Notifications::instance().document_event(eProjectClosed, closing->path(), closing->kind());
}

} // namespace hostkit
