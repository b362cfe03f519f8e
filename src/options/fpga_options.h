// The option set of a vendor stage: options loaded from a default options file, filtered for a device
// and a tool version, stored in the host project, and turned into the tool's command-file lines and
// command-line (script) lines.
#pragma once

#include "host/host_object.h"
#include "options/fpga_option.h"

#include <memory>
#include <string>
#include <vector>

namespace tarsen {

class TFPGAOptions {
public:
    // The device name and tool version that default values are resolved for.
    TFPGAOptions(const std::string& ADevice, const std::string& ATool);
    virtual ~TFPGAOptions() = default;
    TFPGAOptions(const TFPGAOptions&) = delete;
    TFPGAOptions& operator=(const TFPGAOptions&) = delete;

    std::string Script_Head, Script_Tail;
    std::string Commands_Head, Commands_Tail;
    std::string Comment_Identifier;
    std::string Commands_Filename;
    std::string CustomUser_Cmd, CustomUser_Scr;
    bool Sorted = true;
    bool AdvancedMode = false;

    // Every option's "|Name=Value", in order.
    virtual void SetParameters(const std::string& text);
    virtual std::string GetParameters() const;
    virtual TFPGAOption_Abstract* AddOption(std::unique_ptr<TFPGAOption_Abstract> option);
    // The project's options storage, under a section; nothing happens without a project.
    virtual void SaveToProject(const THostObject& AProject, const std::string& ASection);
    virtual void LoadFromProject(const THostObject& AProject, const std::string& ASection);
    virtual TFPGAOption_Boolean* AddBooleanOption(const std::string& ASection, const std::string& AName,
                                                  const std::string& AFlag, const std::string& AValue,
                                                  const std::string& AValues);
    virtual TFPGAOption_String* AddStringOption(const std::string& ASection, const std::string& AName,
                                                const std::string& AFlag, const std::string& AValue);
    virtual TFPGAOption_Enum* AddEnumOption(const std::string& ASection, const std::string& AName,
                                            const std::string& AFlag, const std::string& AValue,
                                            const std::string& AValues);
    virtual TFPGAOption_Integer* AddIntegerOption(const std::string& ASection, const std::string& AName,
                                                  const std::string& AFlag, const std::string& AValue,
                                                  const std::string& AMinValue, const std::string& aMaxValue);
    virtual TFPGAOption_Real* AddRealOption(const std::string& ASection, const std::string& AName,
                                            const std::string& AFlag, const std::string& AValue,
                                            const std::string& AMinValue, const std::string& aMaxValue);

    // Replaces every option with those of a default options file. A file that does not exist changes
    // nothing; one that cannot be read as such a file raises std::runtime_error naming the file and the
    // fault, and changes nothing either.
    void LoadOptions(const std::string& AFileName);
    // The same, from the file's text (`source` names it in messages).
    void LoadOptionsFromText(const std::string& text, const std::string& source);
    void ClearOptions();
    void SetDefaults();
    int32_t GetOptionCount() const { return static_cast<int32_t>(FList.size()); }
    TFPGAOption_Abstract* GetOptionAt(int32_t index) const;
    // The first option of that name without regard to case; none when the set has no such option.
    TFPGAOption_Abstract* GetOption(const std::string& AName) const;

    // Command-file lines (IsCmd) or script lines for a device and tool version; true when any line
    // results.
    bool GetLines(bool IsCmd, TStringList& Strings, const std::string& ADevice,
                  const std::string& ATool) const;

    const std::string& Device() const { return FDevice; }
    const std::string& Tool() const { return FTool; }

private:
    std::vector<std::unique_ptr<TFPGAOption_Abstract>> FList;
    int32_t FSortNumber = 1;
    std::string FDevice, FTool;
};

// The custom-text encoding of project storage: every character below 32 and every "#" becomes "#" and
// its code as two capital hexadecimal digits; decoding turns "#" and two hexadecimal digits back into
// the character and leaves any other "#".
std::string EncodeStoredText(const std::string& text);
std::string DecodeStoredText(const std::string& text);

// Macro expansion stops with an error when it would grow the lines by more than this many bytes (a
// value that refers to itself more than once doubles the text on every pass).
constexpr size_t kMaxExpandedLinesSize = 4u << 20;
// ... and when it would scan more than this many bytes of lines: many options whose values refer to each
// other can keep every pass busy with every option over megabytes of text without growing past the bound
// above (a ring of a thousand such options took 20 s).
constexpr size_t kMaxMacroScanSize = 64 * kMaxExpandedLinesSize;

} // namespace tarsen
