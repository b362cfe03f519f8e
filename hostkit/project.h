// Projects of the host: each is a project file on disk (see project_file.h for its form) with the
// project's settings and its options storage, so whatever the plug-in stores survives a restart of the
// host. The plug-in reaches a project through the workspace and asks for its full path (7A15E), its user
// identifier (7A171) and its options storage (7A17E); the storage reads (17C: section, name, default),
// writes (17A: section, name, value) and removes (17D: section, name) entries. Every change is written
// to the file at once.
#pragma once

#include "hostkit/host_object.h"
#include "hostkit/project_file.h"

#include <memory>
#include <string>
#include <vector>

namespace hostkit {

class ProjectDesign;

class Project : public TableObject<Project> {
public:
    // Reads the file when it exists; otherwise the project starts empty and the file is written on the
    // first change. Throws std::runtime_error when an existing file cannot be read or is not a project
    // file (see ProjectFile::refusal), so that nothing ever overwrites it.
    explicit Project(std::string path);
    ~Project() override;

    static const com::DispatchTable<Project>& members();

    const std::string& path() const { return path_; }
    std::string name() const; // the file-name part without its extension

    // The [Project] section: settings such as the user identifier.
    std::string setting(const std::string& name, const std::string& fallback = "") const;
    void set_setting(const std::string& name, const std::string& value);
    std::string user_id() const { return setting("UserID"); }
    void set_user_id(const std::string& id) { set_setting("UserID", id); }

    // Options storage; sections are kept in the file as "[Options:<section>]".
    std::string read_option(const std::string& section, const std::string& name,
                            const std::string& fallback = "") const;
    bool has_option(const std::string& section, const std::string& name) const;
    void write_option(const std::string& section, const std::string& name, const std::string& value);
    void remove_option(const std::string& section, const std::string& name);
    std::vector<std::string> option_sections() const;
    ProjectFile::Entries options_of(const std::string& section) const;

    // Reads the file again (changes made by another program).
    void reload();
    // Writes the file (also done after every change); throws when it cannot be written.
    void save() const;

    // Files a build added to the project as generated (add generated file, 7A158), in order; a file
    // added again is listed once.
    const std::vector<std::string>& generated_files() const { return generated_files_; }
    // The project's documents, in project order (count 7A14F, document i 7A147; a document answers its
    // file's full path as its file name, 7A26B): the entries of the file's [Documents] section (relative
    // paths taken from the project's folder), then the documents added while the host runs.
    void add_document(const std::string& path);
    std::vector<std::string> documents() const;
    // The design behind the documents (design/project_design.h): the FPGA project's top-level
    // "schematic", or a board's schematic and PCB made from its netlist; built by compile().
    ProjectDesign& design();
    std::string kind();                                  // 7A16E (our choice): "FPGAPROJECT", "PCBPROJECT"
    std::string name_text() { return name(); }           // 7A15F
    com::DispatchPtr top_level_document();               // 7A165: empty until compiled
    void compile();                                      // 7A178
    com::DispatchPtr data_model();                       // 7C870
    void select_configuration(std::string target);       // 7A157
    com::DispatchPtr document_by_file_name(std::string); // 7A163: empty when not a document of the project
    // The project this one belongs to (owner project, 7A1A6); empty by default.
    void set_owner(com::DispatchPtr owner) { owner_ = std::move(owner); }

    // Dispatch members.
    std::string full_path() { return path_; }
    std::string user_id_text() { return user_id(); }
    com::DispatchPtr options_storage();
    void add_generated_file(std::string path);
    com::DispatchPtr owner_project() { return owner_; }
    int32_t document_count();
    com::DispatchPtr document(int32_t index);

private:
    std::string path_;
    ProjectFile file_;
    std::vector<std::string> generated_files_;
    std::vector<std::string> file_documents_;  // from the file, full paths
    std::vector<std::string> added_documents_; // added while the host runs
    com::DispatchPtr owner_;
    std::unique_ptr<ProjectDesign> design_;
};

// The projects the host has open, one object per file, so that every holder sees the same storage.
class Projects {
public:
    static Projects& instance();
    // The project of that file, opened when it is not open yet. Relative paths are taken from the current
    // folder.
    com::ComPtr<Project> open(const std::string& path);
    // The open project of that file; empty when it is not open.
    com::ComPtr<Project> find(const std::string& path) const;
    // A board project made from a KiCad netlist ("<netlist>.PrjPcb", kept in memory), compiled.
    com::ComPtr<Project> open_board(const std::string& netlist);
    // Closes the project, telling the views (notification "project closed").
    void close(const std::string& path);
    const std::vector<com::ComPtr<Project>>& all() const { return projects_; }
    void reset() { projects_.clear(); }

    static std::string normalize(const std::string& path);

private:
    std::vector<com::ComPtr<Project>> projects_;
};

} // namespace hostkit
