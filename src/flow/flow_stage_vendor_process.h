// TFlowStage_VendorProcess: a build stage that runs one command-line tool of the FPGA vendor through the
// console runner, sorts the tool's output lines into errors, warnings and information for the message
// panel, and judges the run by the output file and the errors seen. The vendor build stages derive from
// it and replace the virtual operations that make their files and parameters.
#pragma once

#include "flow/console_app_wrapper.h"
#include "flow/flow_stage_with_driver.h"
#include "options/fpga_options.h"

#include <memory>
#include <string>
#include <vector>

namespace tarsen {

class TFlowStage_VendorProcess : public TFlowStage_WithDriver {
public:
    // AReportExts is a comma-separated list of extensions.
    TFlowStage_VendorProcess(const std::string& AInputExt, const std::string& AOutputExt,
                             const std::string& AReportExts, const std::string& AName,
                             const std::string& ACaption, const std::string& ADescription,
                             const std::string& AnApplicationName, const std::string& AnApplicationPath,
                             com::IDispatch* ADriver);
    ~TFlowStage_VendorProcess() override;

    std::string InputDescription() override;
    std::string OutputDescription() override;
    int32_t ReportCount() override;
    std::string ReportPath(int32_t Index) override;
    bool CanEditProperties() override;
    void EditProperties() override;
    void ProjectChanged(const std::string& ProjectPath) override;
    IProject FindProject() override;
    void Stop() override;
    bool BuildCommandLines(std::vector<std::string>* Cmd, std::vector<std::string>* Scr, bool& ReadOnly,
                           bool ReplaceMacros) override;
    TFlowRunResult ExecuteStage(IProcessFlowRunner Runner) override;

    // Added by this stage, in this order; the vendor build stages replace them.
    virtual bool IsLineIgnored(const std::string& Line);
    // 3 error, 2 warning, 1 information, 0 a plain output line.
    virtual int32_t HandleOutputLine(const std::string& Line);
    virtual std::string InputFileName();
    virtual std::string OutputFileName();
    virtual std::string ToolParameters();
    virtual std::string ExpandMacros(const std::string& Text);
    virtual std::string DefaultOptionsFileName();
    virtual std::string ConstraintsFileName();
    virtual std::string BuildConstraintsFileName();
    virtual void LoadDefaultOptions();
    virtual void ReloadOptions();
    virtual void MergeConstraints();
    virtual uint32_t RunTool();
    virtual std::string OutputExtension();

    // The section of the project's options storage that holds this stage's options.
    std::string OptionsSection() { return StageName() + ApplicationName; }
    // The stage's ignore list is read from this file of the host's system folder.
    static constexpr const char* IgnoreListFileName = "FPGAMessagesToIgnore.txt";

    std::string FInputExtension;
    std::string FOutputExtension;
    std::string FFamilyName;
    std::string ApplicationName;
    std::string ApplicationPath;
    std::string FConstraintsExt;
    std::vector<std::string> FReportExtensions;
    std::unique_ptr<TFPGAOptions> Options;
    std::vector<std::string> LinesToIgnore;
    TConsoleAppWrapper* ExecWrapper = nullptr; // the runner while a tool runs
    bool ErrorsOccured = false;

protected:
    bool ThisStage_OutputExists() override;
    TDateTime ThisStage_DateTimeUpdated() override;
};

// Splits arguments that follow the program in a tool path: returns the program and puts the arguments,
// joined by a blank, in front of `Parameters`. A path of two characters or fewer, or one that ends with a
// double quote, is left whole.
std::string SplitToolPathArguments(const std::string& ToolPath, std::string& Parameters);

// The FPGA options dialog on a stage's option set (what EditProperties shows): true when the user pressed
// OK, which has written the values, the advanced mode and the custom texts back into the set. Cancel
// changes no value. Raises std::runtime_error when the forms library cannot be loaded or no window can be
// shown.
bool ShowFPGAOptionsDialog(TFPGAOptions& options, TFlowStage_VendorProcess& stage);

} // namespace tarsen
