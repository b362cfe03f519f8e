// Message posting of the flow nodes: message panel, output view and status bar.
#include "flow/tarsen_abstract_process_flow.h"

#include "host/gui_manager.h"
#include "host/workspace.h"

namespace tarsen {

namespace {
constexpr int32_t kImageError = 73;
constexpr int32_t kImageWarning = 72;
constexpr int32_t kImageInfo = 71;
constexpr int32_t kStatusBarPanel = 2;
} // namespace

std::string TTarsenAbstractProcessFlow::FormatFlowMessage(const std::string& MessageClass,
                                                          const std::string& Text,
                                                          const std::string& CallBack, int32_t ImageIndex,
                                                          int32_t ReplaceMode) {
    // Builds pipe-separated Key=Value fields in this fixed order, with the stage name as Source.
    std::string message = "Class=" + MessageClass + "|Text=" + Text + "|Source=" + StageName() +
                          "|Document=" + InputDescription() + "|CallBackProcess=" + CallBack +
                          "|ImageIndex=" + std::to_string(ImageIndex);
    // Replace modes other than the two named ones add no field.
    if (ReplaceMode == eReplace_LastIfSameClass)
        message += "|ReplaceLastMessageIfSameClass=True";
    else if (ReplaceMode == eReplace_LastOfSameClass)
        message += "|ReplaceLastMessageOfSameClass=True";
    return message;
}

// Does nothing without a host workspace. Otherwise the output line is written even for an empty
// text, which appears as "---", and only a non-empty text reaches the message manager with its
// details.
void TTarsenAbstractProcessFlow::PostMessage(const char* MessageClass, int32_t ImageIndex, bool ToStatusBar,
                                             const std::string& Text, int32_t ReplaceMode,
                                             const std::string& Details, const std::string& CallBack) {
    IWorkspace workspace = HostWorkspace();
    if (!workspace.Assigned()) return;
    WriteOutputLine(Text);
    if (Text.empty()) return;
    const std::string message = FormatFlowMessage(MessageClass, Text, CallBack, ImageIndex, ReplaceMode);
    workspace.MessageManager().AddMessageString(message, Details);
    // Only info and progress posts pass true; errors and warnings never reach the status bar.
    if (ToStatusBar) {
        IGUIManager gui = HostGUIManager();
        // The text goes to the fixed panel kStatusBarPanel, and only when a GUI manager is
        // assigned.
        if (gui.Assigned()) gui.SetStatusBarText(kStatusBarPanel, Text);
    }
}

void TTarsenAbstractProcessFlow::PostErrorMessage(const std::string& Text, int32_t ReplaceMode,
                                                  const std::string& Details, const std::string& CallBack) {
    PostMessage("ProcessFlowError", kImageError, false, Text, ReplaceMode, Details, CallBack);
}

void TTarsenAbstractProcessFlow::PostWarningMessage(const std::string& Text, int32_t ReplaceMode,
                                                    const std::string& Details, const std::string& CallBack) {
    PostMessage("ProcessFlowWarning", kImageWarning, false, Text, ReplaceMode, Details, CallBack);
}

void TTarsenAbstractProcessFlow::PostInfoMessage(const std::string& Text, int32_t ReplaceMode,
                                                 const std::string& Details, const std::string& CallBack) {
    PostMessage("ProcessFlowInfo", kImageInfo, true, Text, ReplaceMode, Details, CallBack);
}

void TTarsenAbstractProcessFlow::PostProgressMessage(const std::string& Text, int32_t ReplaceMode,
                                                     const std::string& Details,
                                                     const std::string& CallBack) {
    // Progress shares the info image and differs from an info post only in its message class.
    PostMessage("ProcessFlowProgress", kImageInfo, true, Text, ReplaceMode, Details, CallBack);
}

void TTarsenAbstractProcessFlow::WriteOutputLine(const std::string& Text) {
    IWorkspace workspace = HostWorkspace();
    if (!workspace.Assigned()) return;
    // An empty text is replaced by "---", so an empty post still leaves a visible line in the
    // output view.
    workspace.WriteOutputLine(Text.empty() ? "---" : Text, false, false);
}

void TTarsenAbstractProcessFlow::WriteSeparatorLine() {
    WriteOutputLine("---------------------");
}

} // namespace tarsen
