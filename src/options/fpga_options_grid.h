// The rules of the options frame, apart from the pixels: which rows the property grid holds for an
// option set, what each row shows and offers, which options are enabled by their conditions, how rows
// are drawn, and how edited values go back into the options. The frame widget applies them.
#pragma once

#include "options/fpga_options.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarsen {

enum TOptionRowKind : int32_t { eOptionRow_Category, eOptionRow_Spin, eOptionRow_List, eOptionRow_Text };

struct TOptionRow {
    TOptionRowKind Kind = eOptionRow_Category;
    std::string Caption;
    int32_t Parent = -1;                    // index of the category row; -1 for a category
    TFPGAOption_Abstract* Option = nullptr; // none for a category
    std::string Value;                      // the shown value
    TStringList Items;                      // list rows: the choices
    int32_t MinValue = 0, MaxValue = 0;     // spin rows
    std::string Hint;
    bool ReadOnly = false;
};

// How an option's caption and value are drawn.
struct TOptionRowStyle {
    bool Bold = false;
    bool Grey = false; // plain style, RGB 192,192,192
};

// The choice of a Boolean or enumeration option left unset.
inline constexpr const char* kUnspecified = "Unspecified";

// TemporaryValue is "Unspecified" (any case).
bool IsUnspecified(const TFPGAOption_Abstract& option);
// The default when unspecified, otherwise TemporaryValue.
std::string EffectiveValue(const TFPGAOption_Abstract& option);
// Breaks a hint at the first blank or tab once a line has passed 81 characters.
std::string WrapToolTip(const std::string& text);
// One "Name!=Value" or "Name=Value" condition against the options' effective values; a condition with
// neither operator, or naming no option of the set, fails.
bool ConditionHolds(const TFPGAOptions& options, const std::string& condition);

class TFPGAOptionsGrid {
public:
    // Called after a value changed: the option, or none after a reset to defaults.
    using TChangeEvent = std::function<void(TFPGAOption_Abstract*)>;
    // Called when a row turns read-only or editable after the conditions were evaluated.
    using TReadOnlyEvent = std::function<void(int32_t row, bool readOnly)>;

    explicit TFPGAOptionsGrid(TChangeEvent onChange = {});
    ~TFPGAOptionsGrid();
    TFPGAOptionsGrid(const TFPGAOptionsGrid&) = delete;
    TFPGAOptionsGrid& operator=(const TFPGAOptionsGrid&) = delete;

    void SetState_Controls(TFPGAOptions* options, const std::string& device, const std::string& tool);
    void SetState_Advanced_Visible(bool visible);
    void SetState_Enabled();
    void SetState_Default();
    void GetState_Controls();

    // The user changed a row's value to `text` (the editor's text). Category rows are ignored.
    void ValueChanged(int32_t row, const std::string& text);

    const std::vector<TOptionRow>& Rows() const { return FRows; }
    // The row of an option; -1 when it has none.
    int32_t RowOf(const TFPGAOption_Abstract& option) const;
    TOptionRowStyle Style(const TFPGAOption_Abstract& option) const;
    // A row whose option is enabled can be edited.
    bool CanEdit(int32_t row) const;
    bool ShowedAdvancedMode() const { return FShowedAdvancedMode; }
    TFPGAOptions* Options() const { return FOptions; }

    void OnReadOnlyChanged(TReadOnlyEvent event) { FReadOnlyChanged = std::move(event); }

private:
    void Rebuild(bool reset);
    void AddOptionRow(TFPGAOption_Abstract& option, int32_t category, bool reset);
    void ClearRows();

    std::string FDevice, FTool;
    TFPGAOptions* FOptions = nullptr;
    bool FShowedAdvancedMode = false;
    std::map<std::string, int32_t> FSectionList; // upper-cased section name -> its category row
    std::vector<TOptionRow> FRows; // the grid: categories and their option rows, in display order
    TChangeEvent FChangeCallback;
    TReadOnlyEvent FReadOnlyChanged;
};

} // namespace tarsen
