// The pin list's columns: caption, band, popup-menu entry (which is also the settings key, without its
// accelerator marks) and whether the entry is checked at start; and the rule of which columns show.
#pragma once

#include <array>
#include <string>

namespace tarsen {

enum TPinsColumn : int {
    ePinsColumn_PinName,
    ePinsColumn_Direction,
    ePinsColumn_Type,
    ePinsColumn_IOBank,
    ePinsColumn_IOPin,
    ePinsColumn_VREFPin,
    ePinsColumn_ClockPin,
    ePinsColumn_ConfigPin,
    ePinsColumn_EnableLiveUpdate,
    ePinsColumn_Value,
    ePinsColumn_PinNumber,
    ePinsColumn_PortName,
    ePinsColumn_PortDirection,
    ePinsColumn_IOStandard,
    ePinsColumn_SlewRate,
    ePinsColumn_DriveStrength,
    ePinsColumn_Count
};

struct TPinsColumnInfo {
    const char* Caption;
    int Band;
    const char* MenuEntry; // "" for the value column, which has no entry
    bool CheckedAtStart;
};

extern const std::array<TPinsColumnInfo, ePinsColumn_Count> PinsColumns;
extern const std::array<const char*, 3> PinsBandCaptions; // at start

// The check state of every column's menu entry, and whether the design-parameter entries (I/O
// standard, slew rate, drive strength) are offered at all: only with an FPGA project.
struct TPinsColumnChecks {
    std::array<bool, ePinsColumn_Count> Checked{};
    bool DesignParameterEntriesVisible = false;

    TPinsColumnChecks();
    bool IsVisible(TPinsColumn column) const;
    static bool IsDesignParameterColumn(TPinsColumn column);
};

// The settings of the panel: server "TarsenManager", section "Pin States Panel".
extern const char* const kPinsPanelSettingsServer;
extern const char* const kPinsPanelSettingsSection;
extern const char* const kPinsPanelAutoInstallKey; // "Auto Install Library", default true

} // namespace tarsen
