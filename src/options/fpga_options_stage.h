// What the options dialog needs of the vendor tool stage it edits: its name, the device and tool the
// options are shown for, and the two line lists the stage would produce from them.
#pragma once

#include "options/option_text.h"

#include <string>

namespace tarsen {

class IFPGAOptionsStage {
public:
    virtual std::string StageName() const = 0;
    // The name of the stage driver's device.
    virtual std::string DeviceName() const = 0;
    virtual std::string GetVendorToolVersion() const = 0;
    // The command-file lines (Cmd) and script lines (Scr) from the option set, or the user's custom
    // texts in their place; ReadOnly tells whether the user may edit them. Either list may be absent.
    virtual bool BuildCommandLines(TStringList* Cmd, TStringList* Scr, bool& ReadOnly,
                                   bool ReplaceMacros) = 0;

protected:
    ~IFPGAOptionsStage() = default;
};

} // namespace tarsen
