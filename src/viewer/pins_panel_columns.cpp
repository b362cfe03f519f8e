/*
 * Holds the pin list's column table, the three starting band captions and the panel's settings
 * names. It decides which columns show from each menu check and from whether the design-parameter
 * entries are offered.
 */
#include "viewer/pins_panel_columns.h"

namespace tarsen {

// Entries must stay in TPinsColumn order, because the enum values index this array.
const std::array<TPinsColumnInfo, ePinsColumn_Count> PinsColumns = {{
    {"Pin Name", 0, "Pin Name", true},
    {"Direction", 0, "Pin Direction", true},
    {"Type", 0, "Pin Type", true},
    {"IO Bank #", 0, "IO Bank #", false},
    {"IO Pin", 0, "IO Pin", false},
    {"VREF Pin", 0, "VREF Pin", false},
    {"Clock Pin", 0, "Clock Pin", false},
    {"Config Pin", 0, "Config Pin", false},
    {"Enable Live Update", 0, "Enable Live Update", true},
    {"", 1, "", true},
    {"Pin Number", 1, "Pin Number", true},
    {"Port Name", 2, "Port Name", true},
    {"Direction", 2, "Port Direction", true},
    {"IO Standard", 2, "IO Standard", false},
    {"Slew Rate", 2, "Slew Rate", false},
    {"Drive Strength", 2, "Drive Strength", false},
}};

const std::array<const char*, 3> PinsBandCaptions = {"From BSDL File For Device", "Linked By",
                                                     "To: No Project"};

const char* const kPinsPanelSettingsServer = "TarsenManager";
const char* const kPinsPanelSettingsSection = "Pin States Panel";
const char* const kPinsPanelAutoInstallKey = "Auto Install Library";

// Seeds each check from the table, so IO Bank # through Config Pin and the three design-parameter
// columns start unchecked.
TPinsColumnChecks::TPinsColumnChecks() {
    for (size_t i = 0; i < PinsColumns.size(); ++i)
        Checked[i] = PinsColumns[i].CheckedAtStart;
}

bool TPinsColumnChecks::IsDesignParameterColumn(TPinsColumn column) {
    return column == ePinsColumn_IOStandard || column == ePinsColumn_SlewRate ||
           column == ePinsColumn_DriveStrength;
}

bool TPinsColumnChecks::IsVisible(TPinsColumn column) const {
    // The value column has no menu entry, so it shows whatever its check says.
    if (column == ePinsColumn_Value) return true;
    // Hidden design-parameter entries hide their columns even when checked: Slew Rate checked
    // without an FPGA project stays hidden.
    if (IsDesignParameterColumn(column) && !DesignParameterEntriesVisible) return false;
    return Checked[size_t(column)];
}

} // namespace tarsen
