/*
 * Implements the base for stages that run a vendor command-line tool. The constructor reads the
 * family and device from the driver, splits the report extensions, creates the option set and
 * reads an optional ignore list. Every file name derives from FBasePath by changing its extension.
 * Reports are numbered with this stage's own first, then each child's in order. ExecuteStage moves
 * the old output aside, switches to the input's folder and runs RunTool, which builds parameters
 * and classifies each output line. A run succeeds when the output file exists and no error line
 * was seen.
 */
#include "flow/flow_stage_vendor_process.h"
#include "flow/file_backup.h"

#include "flow/output_line_class.h"
#include "host/client.h"
#include "host/parameter_list.h"
#include "host/text_file_writer.h"
#include "host/workspace.h"
#include "options/fpga_options_dialog.h"
#include "options/option_text.h"
#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/host_services.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace tarsen {

namespace {

// The process's current folder, changed for a while and put back on every way out.
class TCurrentFolderChange {
public:
    // Saves the current folder when getcwd fits it in 4096 bytes, then changes to the given
    // folder. An empty folder leaves the current one as it is. A failed change throws before
    // anything was changed, so there is nothing to restore.
    explicit TCurrentFolderChange(const std::string& folder) {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) FSaved = buffer;
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            throw std::runtime_error("cannot change to the folder \"" + folder + "\"");
    }
    ~TCurrentFolderChange() {
        // A failure to change back is ignored, because the destructor must not throw.
        if (!FSaved.empty() && chdir(FSaved.c_str()) != 0) {
        }
    }

private:
    std::string FSaved;
};

// The host's hourglass for a while.
class THourGlass {
public:
    THourGlass() { HostSetCursor(kCursor_HourGlass); }
    ~THourGlass() {
        // Restoring is wrapped so that no exception leaves the destructor.
        try {
            HostRestoreCursor();
        } catch (...) {
        }
    }
};

} // namespace

// Splits trailing arguments off a tool path. Scanning back from the end until the last quote or
// path separator, the leftmost space found becomes the split point. For example,
// "/opt/q/bin/quartus_sh -t" with Parameters "x" returns "/opt/q/bin/quartus_sh" and sets
// Parameters to "-t x".
std::string SplitToolPathArguments(const std::string& ToolPath, std::string& Parameters) {
    // Paths of two characters or fewer, and paths ending in a quote, are returned whole.
    if (ToolPath.size() <= 2 || ToolPath.back() == '"') return ToolPath;
    size_t split = std::string::npos;
    // The loop stops at index 1, so a space at index 0 never splits.
    for (size_t i = ToolPath.size() - 1; i >= 1; --i) {
        const char c = ToolPath[i];
        if (c == '"' || c == '/' || c == '\\') break;
        if (c == ' ') split = i;
    }
    // When there is no space after the last separator, there is nothing to split.
    if (split == std::string::npos) return ToolPath;
    const std::string arguments = ToolPath.substr(split + 1);
    // The split-off arguments go in front of any existing parameters, with one blank between them
    // unless the parameters already start with one.
    if (Parameters.empty())
        Parameters = arguments;
    else if (Parameters.front() == ' ')
        Parameters = arguments + Parameters;
    else
        Parameters = arguments + " " + Parameters;
    return ToolPath.substr(0, split);
}

TFlowStage_VendorProcess::TFlowStage_VendorProcess(
    const std::string& AInputExt, const std::string& AOutputExt, const std::string& AReportExts,
    const std::string& AName, const std::string& ACaption, const std::string& ADescription,
    const std::string& AnApplicationName, const std::string& AnApplicationPath, com::IDispatch* ADriver)
    : TFlowStage_WithDriver(ADriver, AName, ACaption, ADescription), FInputExtension(AInputExt),
      FOutputExtension(AOutputExt), ApplicationName(AnApplicationName), ApplicationPath(AnApplicationPath) {
    ITarsenDriver driver = StageDriver();
    FFamilyName = driver.Assigned() ? driver.GetFamilyName() : std::string();
    FReportExtensions = SplitCommaText(AReportExts);
    // The option set is tied to the driver's device name, which is empty without a driver, and to
    // the tool version.
    Options = std::make_unique<TFPGAOptions>(driver.Assigned() ? driver.GetDeviceName() : std::string(),
                                             StageToolVersion());
    const std::string ignoreFile =
        platform::ResolveFileIgnoringCase(platform::HostSystemFolder() + IgnoreListFileName);
    if (!ignoreFile.empty()) LinesToIgnore = ReadIgnoreList(ignoreFile);
}

TFlowStage_VendorProcess::~TFlowStage_VendorProcess() = default;

// ---- file names

std::string TFlowStage_VendorProcess::InputFileName() {
    return platform::ChangeFileExt(FBasePath, FInputExtension);
}

std::string TFlowStage_VendorProcess::OutputFileName() {
    // This goes through the virtual OutputExtension, so a subclass such as the timing stage can
    // change the output name for each run.
    return platform::ChangeFileExt(FBasePath, OutputExtension());
}

std::string TFlowStage_VendorProcess::OutputExtension() {
    return FOutputExtension;
}

std::string TFlowStage_VendorProcess::ConstraintsFileName() {
    return platform::ChangeFileExt(FBasePath, FConstraintsExt);
}

std::string TFlowStage_VendorProcess::BuildConstraintsFileName() {
    // For example, base "top.vhd" with ".TCL" gives "top_BUILD.TCL".
    return platform::ChangeFileExt(FBasePath, "_BUILD" + FConstraintsExt);
}

std::string TFlowStage_VendorProcess::InputDescription() {
    return platform::ExtractFileName(InputFileName());
}

std::string TFlowStage_VendorProcess::OutputDescription() {
    return platform::ExtractFileName(OutputFileName());
}

bool TFlowStage_VendorProcess::ThisStage_OutputExists() {
    return platform::FileExistsIgnoringCase(OutputFileName());
}

TDateTime TFlowStage_VendorProcess::ThisStage_DateTimeUpdated() {
    const std::string file = platform::ResolveFileIgnoringCase(OutputFileName());
    // A missing output gives a zero date.
    return file.empty() ? 0 : platform::FileDateTime(file);
}

int32_t TFlowStage_VendorProcess::ReportCount() {
    // Adds this stage's report count to every child's. For example, 1 own report and children with
    // 2 and 0 give 3.
    return static_cast<int32_t>(FReportExtensions.size()) + [this] {
        int32_t children = 0;
        ForEachChild([&](const IProcessFlow& child) { children += child.ReportCount(); });
        return children;
    }();
}

// Indexes below the own count name this stage's reports, and higher ones are walked through the
// children. With 1 own report and children of 2 and 1, index 3 names the second child's first
// report. An index past the end gives "".
std::string TFlowStage_VendorProcess::ReportPath(int32_t Index) {
    if (Index < 0) return "";
    if (static_cast<size_t>(Index) < FReportExtensions.size())
        return platform::ChangeFileExt(FBasePath, FReportExtensions[size_t(Index)]);
    int32_t rest = Index - static_cast<int32_t>(FReportExtensions.size());
    std::string path;
    ForEachChild([&](const IProcessFlow& child) {
        // Once rest is negative the report has been found, so later children are passed over.
        if (rest < 0) return;
        const int32_t count = child.ReportCount();
        if (rest < count) path = child.ReportPath(rest);
        rest -= count;
    });
    return path;
}

// ---- options

namespace {

// The vendor tool stage as the dialog sees it.
class TVendorStageView : public IFPGAOptionsStage {
public:
    // This is the adapter the options form calls back through. It holds a reference, so it must
    // not outlive the stage.
    explicit TVendorStageView(TFlowStage_VendorProcess& stage) : FStage(stage) {}
    std::string StageName() const override { return FStage.StageName(); }
    std::string DeviceName() const override {
        const ITarsenDriver driver = FStage.StageDriver();
        return driver.Assigned() ? driver.GetDeviceName() : "";
    }
    std::string GetVendorToolVersion() const override { return FStage.StageToolVersion(); }
    bool BuildCommandLines(TStringList* Cmd, TStringList* Scr, bool& ReadOnly, bool ReplaceMacros) override {
        return FStage.BuildCommandLines(Cmd, Scr, ReadOnly, ReplaceMacros);
    }

private:
    TFlowStage_VendorProcess& FStage;
};

} // namespace

bool ShowFPGAOptionsDialog(TFPGAOptions& options, TFlowStage_VendorProcess& stage) {
    TVendorStageView view(stage);
    // Returns whatever the form returns, and EditProperties saves only on true.
    return ShowFPGAOptionsForm(options, view);
}

bool TFlowStage_VendorProcess::CanEditProperties() {
    return Options->GetOptionCount() > 0;
}

void TFlowStage_VendorProcess::EditProperties() {
    IProject project = FindProject();
    // Options are first reloaded from the project so the dialog shows the saved values. They are
    // saved back only when the dialog returns true and a project exists.
    if (project.Assigned()) Options->LoadFromProject(project, OptionsSection());
    if (ShowFPGAOptionsDialog(*Options, *this) && project.Assigned())
        Options->SaveToProject(project, OptionsSection());
}

void TFlowStage_VendorProcess::ProjectChanged(const std::string& ProjectPath) {
    TFlowStage_WithDriver::ProjectChanged(ProjectPath);
    ReloadOptions();
}

IProject TFlowStage_VendorProcess::FindProject() {
    IProject project = TFlowStage_WithDriver::FindProject();
    if (!project.Assigned()) return project;
    // A project with an owner is replaced by its owner, so a sub-project's stages use the owner's
    // options and documents.
    IProject owner = project.OwnerProject();
    return owner.Assigned() ? owner : project;
}

std::string TFlowStage_VendorProcess::DefaultOptionsFileName() {
    return "";
}

void TFlowStage_VendorProcess::LoadDefaultOptions() {
    const std::string name = DefaultOptionsFileName();
    if (name.empty()) return;
    // The folder of the module holding ShowFPGAOptionsForm is searched before the host system
    // folder, and the first file found wins. When neither folder has the file, the options stay as
    // they were.
    const std::string pluginFolder =
        platform::ModuleFolderOf(reinterpret_cast<const void*>(&ShowFPGAOptionsForm));
    for (const std::string& folder : {pluginFolder, platform::HostSystemFolder()}) {
        const std::string file = platform::ResolveFileIgnoringCase(folder + name);
        if (!file.empty()) {
            Options->LoadOptions(file);
            return;
        }
    }
}

void TFlowStage_VendorProcess::ReloadOptions() {
    // Defaults are loaded first, then the project's saved values are laid on top.
    LoadDefaultOptions();
    IProject project = FindProject();
    if (project.Assigned()) Options->LoadFromProject(project, OptionsSection());
}

// Concatenates, in document order, every project document whose extension matches FConstraintsExt
// without regard to case, then the _BUILD file if it exists. The result is written to
// ConstraintsFileName. Without a project nothing is written. With no matching files, the output is
// written with no lines.
void TFlowStage_VendorProcess::MergeConstraints() {
    IProject project = FindProject();
    if (!project.Assigned()) return;
    std::vector<std::string> merged;
    auto append = [&](const std::string& file) {
        for (std::string& line : SplitTextLines(platform::ReadFileText(file)))
            merged.push_back(std::move(line));
    };
    const int32_t count = project.DocumentCount();
    for (int32_t i = 0; i < count; ++i) {
        const std::string file = DocumentFileName(project.Document(i));
        if (platform::SameTextIgnoringCase(platform::ExtractFileExt(file), FConstraintsExt)) append(file);
    }
    const std::string build = platform::ResolveFileIgnoringCase(BuildConstraintsFileName());
    if (!build.empty()) append(build);
    WriteTextFileThroughHost(ConstraintsFileName(), merged);
}

// ---- command lines and parameters

std::string TFlowStage_VendorProcess::ExpandMacros(const std::string& Text) {
    // The base class does no expansion, and the Altera stages override this.
    return Text;
}

bool TFlowStage_VendorProcess::BuildCommandLines(std::vector<std::string>* Cmd, std::vector<std::string>* Scr,
                                                 bool& ReadOnly, bool ReplaceMacros) {
    ITarsenDriver driver = StageDriver();
    const std::string device = driver.Assigned() ? driver.GetDeviceName() : std::string();
    const std::string tool = StageToolVersion();
    // Each list is filled from the user's custom text when that is set, otherwise generated from
    // the options for this device and tool version. Produced lines are then either macro-expanded
    // or only trimmed. A null list is skipped and counts as not produced.
    auto build = [&](std::vector<std::string>* list, bool isCmd, const std::string& custom) {
        if (!list) return false;
        bool produced;
        if (!custom.empty()) {
            *list = SplitTextLines(custom);
            produced = true;
        } else {
            list->clear();
            produced = Options->GetLines(isCmd, *list, device, tool);
        }
        if (produced)
            for (std::string& line : *list)
                line = ReplaceMacros ? ExpandMacros(line) : TrimBlanks(line);
        return produced;
    };
    const bool cmd = build(Cmd, true, Options->CustomUser_Cmd);
    const bool scr = build(Scr, false, Options->CustomUser_Scr);
    // ReadOnly is set true on every path, even when neither list was produced.
    ReadOnly = true;
    return cmd || scr;
}

std::string TFlowStage_VendorProcess::ToolParameters() {
    std::vector<std::string> commands, script;
    bool readOnly = true;
    // Macros are expanded here. When neither list was produced there are no parameters and no
    // command file.
    if (!BuildCommandLines(&commands, &script, readOnly, true)) return "";
    if (!commands.empty()) {
        // The command lines are written to the file named by Commands_Filename, after expansion,
        // in the input's folder. An empty name writes nothing.
        const std::string file = ExpandMacros(Options->Commands_Filename);
        if (!file.empty())
            WriteTextFileThroughHost(platform::ExtractFilePath(InputFileName()) + file, commands);
    }
    std::string parameters;
    // Each script line becomes one blank-prefixed part. For example, lines "a" and " b " give " a
    // b".
    for (const std::string& line : script)
        parameters += " " + TrimBlanks(line);
    return parameters;
}

// ---- output lines

bool TFlowStage_VendorProcess::IsLineIgnored(const std::string& Line) {
    return LineHasIgnoredFragment(Line, LinesToIgnore);
}

int32_t TFlowStage_VendorProcess::HandleOutputLine(const std::string& Line) {
    IWorkspace workspace = HostWorkspace();
    // Without a workspace the line is dropped and 0 is returned.
    if (!workspace.Assigned()) return 0;
    // Ignored lines are shown as plain output and never classified.
    const int32_t kind = IsLineIgnored(Line) ? eOutputLine_Plain : ClassifyOutputLine(Line);
    // Once an error is seen the flag stays set, and ExecuteStage clears it before each run.
    ErrorsOccured = ErrorsOccured || kind == eOutputLine_Error;
    if (kind == eOutputLine_Plain) {
        WriteOutputLine(Line);
        return 0;
    }
    // The message details carry the workspace's output view number, and the callback names the
    // workspace manager's View.
    const std::string details = "ShowInOutput=" + std::to_string(workspace.OutputViewNumber());
    const std::string callBack = "WorkspaceManager:View";
    if (kind == eOutputLine_Error)
        PostErrorMessage(Line, eReplace_None, details, callBack);
    else if (kind == eOutputLine_Warning)
        PostWarningMessage(Line, eReplace_None, details, callBack);
    else
        PostInfoMessage(Line, eReplace_None, details, callBack);
    return kind;
}

// ---- running the tool

uint32_t TFlowStage_VendorProcess::RunTool() {
    // Parameters are built before the split, so any arguments found in ApplicationPath end up in
    // front of them.
    std::string parameters = ToolParameters();
    const std::string program = SplitToolPathArguments(ApplicationPath, parameters);
    // An empty path means no executable was found. The tool is not run and all bits set are
    // returned.
    if (program.empty()) {
        WriteOutputLine("Could not find executabe for " + ApplicationName);
        return uint32_t(-1);
    }
    PostProgressMessage("Running [" + program + "]...", eReplace_LastOfSameClass);
    WriteOutputLine("    Parameters: " + parameters);
    // The first callback passes each line of the tool's output to HandleOutputLine.
    TConsoleAppWrapper runner(
        program, parameters, "", platform::ExtractFilePath(InputFileName()),
        [this](const std::string& line) { HandleOutputLine(line); }, [](const std::string&) {}, true, 0,
        true);
    // ExecWrapper points at the local runner only while it runs, so Stop can abort it. TClear
    // resets the pointer on every way out, exceptions included.
    ExecWrapper = &runner;
    struct TClear {
        TConsoleAppWrapper*& held;
        ~TClear() { held = nullptr; }
    } clear{ExecWrapper};
    try {
        return runner.Execute(2147483647, false, 0, 0);
    } catch (const std::system_error& e) {
        // The flow request fails with this error; the message panel says which tool and why.
        PostErrorMessage(ApplicationName + ": " + e.what());
        // The exception is rethrown after the message, so ExecuteStage gives no result for this
        // run.
        throw;
    }
}

void TFlowStage_VendorProcess::Stop() {
    TFlowStage_WithDriver::Stop();
    // Aborts the running tool if there is one. ExecWrapper is null outside RunTool.
    if (ExecWrapper) ExecWrapper->Abort();
}

TFlowRunResult TFlowStage_VendorProcess::ExecuteStage(IProcessFlowRunner /*Runner*/) {
    // Reset for each run so that errors from an earlier run do not fail this one.
    ErrorsOccured = false;
    const std::string out = OutputFileName();
    const std::string existing = platform::ResolveFileIgnoringCase(out);
    // For example, "top.RBF" is moved to "top.~.RBF", so the output check below cannot see the old
    // file.
    if (!existing.empty())
        MoveFileAside(existing, platform::ChangeFileExt(existing, ".~" + platform::ExtractFileExt(existing)));
    TFlowRunResult result;
    {
        // The folder change lasts until the closing brace. That includes the early return on
        // cancel, where the destructor puts the folder back.
        TCurrentFolderChange folder(platform::ExtractFilePath(InputFileName()));
        {
            THourGlass hourGlass;
            // The tool's exit code is not used. The result depends on the output file and on the
            // error lines seen.
            RunTool();
        }
        // Cancellation is checked before the output file, so a cancelled run never counts as
        // success.
        if (FCancelled) return eFlowRun_Cancelled;
        if (platform::FileExistsIgnoringCase(out)) {
            // When the output exists but an error line was seen, the result is still Failure.
            result = ErrorsOccured ? eFlowRun_Failure : eFlowRun_Success;
            if (result == eFlowRun_Success)
                PostProgressMessage(ApplicationName + " - Completed Successfully", eReplace_LastOfSameClass);
            else
                PostInfoMessage(ApplicationName + " - Errors Occurred");
        } else {
            PostInfoMessage(ApplicationName +
                            " - Failed To Generate File : " + platform::ExtractFileName(out));
            result = eFlowRun_Failure;
        }
        // The separator is written for both success and failure, but not after a cancel.
        WriteSeparatorLine();
    }
    return result;
}

} // namespace tarsen
