/*
 * Builds the property grid's rows from an option set and keeps each option's working fields
 * (TemporaryValue, TemporaryActive, TemporaryUnspecified, Enabled, Data) in step with them.
 * SetState_Controls binds a set, device and tool; Rebuild shows only options matching them,
 * advanced ones only in advanced mode, grouped under one category row per section. Each shown
 * option's Data points at its row, so it is cleared whenever rows are discarded. ValueChanged
 * writes an edit into its option and re-evaluates conditions, and GetState_Controls writes the
 * effective values back through SetValue.
 */
#include "options/fpga_options_grid.h"

#include "options/option_matching.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

namespace tarsen {

namespace {

// Every byte at or below a space, control characters included, counts as blank at either end.
std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

std::string UpperCased(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsBooleanOrEnum(const TFPGAOption_Abstract& option) {
    return option.Kind == eFPGAOption_Boolean || option.Kind == eFPGAOption_Enum;
}

// A spin row's limit; a text that is no integer sets no limit on that side.
int32_t ParsedLimit(const std::string& text, int32_t unlimited) {
    const std::string t = Trimmed(text);
    int32_t value = 0;
    // A leading plus is skipped because from_chars takes only a minus; a lone "+" is kept and so
    // fails.
    const char* begin = t.data() + (t.size() > 1 && t[0] == '+' ? 1 : 0);
    auto [end, error] = std::from_chars(begin, t.data() + t.size(), value);
    // Trailing characters, an out-of-range number or an empty text give the unlimited bound: "10"
    // gives 10, while "10k" and "" give INT32_MIN or INT32_MAX for that side.
    return error == std::errc() && end == t.data() + t.size() && !t.empty() ? value : unlimited;
}

// A Boolean with display values shows one of them; its row offers "False" and "True", which is what it
// stores, so the row shows the logical value.
std::string LogicalValue(const TFPGAOption_Abstract& option, const std::string& value) {
    const auto* boolean = dynamic_cast<const TFPGAOption_Boolean*>(&option);
    if (!boolean || boolean->BooleanValues.size() < 2) return value;
    // Index 1 is the true display value and is tested first, so when both display values are the
    // same text it reads as True.
    if (platform::SameTextIgnoringCase(value, boolean->BooleanValues[1]) ||
        platform::SameTextIgnoringCase(value, "True"))
        return "True";
    if (platform::SameTextIgnoringCase(value, boolean->BooleanValues[0]) ||
        platform::SameTextIgnoringCase(value, "False"))
        return "False";
    return value;
}

} // namespace

bool IsUnspecified(const TFPGAOption_Abstract& option) {
    return platform::SameTextIgnoringCase(option.TemporaryValue, kUnspecified);
}

std::string EffectiveValue(const TFPGAOption_Abstract& option) {
    return IsUnspecified(option) ? option.GetDefaultValue() : option.TemporaryValue;
}

std::string WrapToolTip(const std::string& text) {
    std::string wrapped;
    wrapped.reserve(text.size() + text.size() / 40);
    size_t count = 0;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            wrapped += c;
            count = 0;
        } else if (count < 81) {
            wrapped += c;
            ++count;
        } else if (c == ' ' || c == '\t') {
            wrapped += c;
            wrapped += "\r\n";
            count = 0;
        } else {
            wrapped += c;
            ++count;
        }
    }
    return wrapped;
}

bool ConditionHolds(const TFPGAOptions& options, const std::string& condition) {
    // "!=" is looked for first, since finding '=' first in "A!=B" would read the name as "A!".
    size_t at = condition.find("!=");
    size_t width = 2;
    const bool differ = at != std::string::npos;
    if (!differ) {
        at = condition.find('=');
        width = 1;
        if (at == std::string::npos) return false;
    }
    const TFPGAOption_Abstract* named = options.GetOption(Trimmed(condition.substr(0, at)));
    if (!named) return false;
    const bool equal =
        platform::SameTextIgnoringCase(EffectiveValue(*named), Trimmed(condition.substr(at + width)));
    return differ ? !equal : equal;
}

TFPGAOptionsGrid::TFPGAOptionsGrid(TChangeEvent onChange) : FChangeCallback(std::move(onChange)) {}

TFPGAOptionsGrid::~TFPGAOptionsGrid() {
    // Clears the options' Data so none keeps pointing into the freed rows.
    ClearRows();
}

void TFPGAOptionsGrid::ClearRows() {
    // The rows go; the options must not keep pointing at them.
    if (FOptions)
        for (int32_t i = 0; i < FOptions->GetOptionCount(); ++i)
            FOptions->GetOptionAt(i)->Data = nullptr;
    FSectionList.clear();
    FRows.clear();
}

void TFPGAOptionsGrid::SetState_Controls(TFPGAOptions* options, const std::string& device,
                                         const std::string& tool) {
    ClearRows();
    FOptions = options;
    FDevice = device;
    FTool = tool;
    // Each newly bound set starts with advanced options shown.
    FShowedAdvancedMode = true;
    Rebuild(false);
    SetState_Enabled();
}

void TFPGAOptionsGrid::SetState_Advanced_Visible(bool visible) {
    FShowedAdvancedMode = visible;
    Rebuild(false);
}

void TFPGAOptionsGrid::SetState_Default() {
    Rebuild(true);
    SetState_Enabled();
    // A null option tells the listener that every value was reset.
    if (FChangeCallback) FChangeCallback(nullptr);
}

void TFPGAOptionsGrid::Rebuild(bool reset) {
    ClearRows();
    if (!FOptions) return;
    const TDeviceFacts device = LookupDeviceFacts(FDevice);
    std::vector<std::pair<int32_t, TFPGAOption_Abstract*>> shown; // category row, option
    for (int32_t i = 0; i < FOptions->GetOptionCount(); ++i) {
        TFPGAOption_Abstract& option = *FOptions->GetOptionAt(i);
        if (!OptionMatches(device, FTool, option) || (option.Advanced && !FShowedAdvancedMode)) continue;
        // Section keys ignore case, so "Fit" and "FIT" share one category captioned by the first
        // spelling met; in this pass FRows holds only categories, so its size is the new
        // category's index.
        auto [it, added] = FSectionList.try_emplace(UpperCased(option.Section), int32_t(FRows.size()));
        if (added) {
            TOptionRow category;
            category.Caption = option.Section;
            FRows.push_back(std::move(category));
        }
        shown.emplace_back(it->second, &option);
    }
    // Rows appear under their category, categories in order of first appearance.
    std::vector<TOptionRow> categories = std::move(FRows);
    FRows.clear();
    FRows.reserve(categories.size() + shown.size());
    for (size_t c = 0; c < categories.size(); ++c) {
        const int32_t categoryRow = int32_t(FRows.size());
        // The map is updated from category index to the category's final row.
        FSectionList[UpperCased(categories[c].Caption)] = categoryRow;
        FRows.push_back(std::move(categories[c]));
        for (auto& [category, option] : shown)
            if (category == int32_t(c)) AddOptionRow(*option, categoryRow, reset);
    }
    // Data is set only once FRows stops growing, since push_back may move the rows.
    for (TOptionRow& row : FRows)
        if (row.Option) row.Option->Data = &row;
}

void TFPGAOptionsGrid::AddOptionRow(TFPGAOption_Abstract& option, int32_t category, bool reset) {
    if (reset) {
        // A reset puts a Boolean or enum option that was not loaded back to Unspecified, and every
        // other option to its default.
        option.TemporaryValue =
            !option.WasLoaded && IsBooleanOrEnum(option) ? kUnspecified : option.GetDefaultValue();
        option.TemporaryActive = true;
    }
    // For an option not loaded, an inactive one is always shown unspecified; a loaded option keeps
    // its flag.
    if (!option.WasLoaded)
        option.TemporaryUnspecified = option.TemporaryActive ? IsUnspecified(option) : true;
    std::string shownValue;
    if (!option.TemporaryUnspecified)
        shownValue = LogicalValue(option, option.GetValue());
    else
        shownValue = IsBooleanOrEnum(option) ? kUnspecified : option.GetDefaultValue();
    // The working value becomes what the row shows, so a Boolean's display value turns into False
    // or True.
    option.TemporaryValue = shownValue;

    TOptionRow row;
    row.Parent = category;
    row.Option = &option;
    row.Caption = option.Name;
    row.Value = shownValue;
    switch (option.Kind) {
    case eFPGAOption_Integer:
        row.Kind = eOptionRow_Spin;
        row.MinValue = ParsedLimit(option.GetMinValue(), INT32_MIN);
        row.MaxValue = ParsedLimit(option.GetMaxValue(), INT32_MAX);
        break;
    case eFPGAOption_Boolean:
        row.Kind = eOptionRow_List;
        row.Items = {kUnspecified, "False", "True"};
        break;
    case eFPGAOption_Enum:
        row.Kind = eOptionRow_List;
        row.Items = {kUnspecified};
        // An empty value cannot be chosen apart from no choice at all; the list leaves it out.
        for (const std::string& value : SplitCommaText(option.GetValues()))
            if (!value.empty()) row.Items.push_back(value);
        break;
    default:
        row.Kind = eOptionRow_Text;
        break;
    }
    row.ReadOnly = !option.Enabled;
    row.Hint = WrapToolTip(option.ToolTip);
    FRows.push_back(std::move(row));
}

int32_t TFPGAOptionsGrid::RowOf(const TFPGAOption_Abstract& option) const {
    const auto* row = static_cast<const TOptionRow*>(option.Data);
    // Only a pointer into this grid's current rows gives a row; anything else gives -1.
    if (!row || FRows.empty() || row < FRows.data() || row >= FRows.data() + FRows.size()) return -1;
    return int32_t(row - FRows.data());
}

void TFPGAOptionsGrid::ValueChanged(int32_t row, const std::string& text) {
    // Category rows carry no option and are ignored, as are indices out of range.
    if (row < 0 || size_t(row) >= FRows.size() || !FRows[size_t(row)].Option) return;
    TOptionRow& changed = FRows[size_t(row)];
    TFPGAOption_Abstract& option = *changed.Option;
    changed.Value = text;
    option.TemporaryValue = text;
    option.TemporaryUnspecified = IsUnspecified(option);
    option.TemporaryActive = true;
    if (FChangeCallback) FChangeCallback(&option);
    // Conditions are rechecked after the callback, so an edit can turn other rows read-only or
    // editable.
    SetState_Enabled();
}

void TFPGAOptionsGrid::SetState_Enabled() {
    if (!FOptions) return;
    for (int32_t i = 0; i < FOptions->GetOptionCount(); ++i) {
        TFPGAOption_Abstract& option = *FOptions->GetOptionAt(i);
        const bool enabled =
            std::all_of(option.Conditions.begin(), option.Conditions.end(),
                        [this](const std::string& c) { return ConditionHolds(*FOptions, c); });
        // An option without conditions is enabled; Enabled updates even for options without a row,
        // but only changes reach rows and the listener.
        if (enabled == option.Enabled) continue;
        option.Enabled = enabled;
        if (const int32_t row = RowOf(option); row >= 0) {
            FRows[size_t(row)].ReadOnly = !enabled;
            if (FReadOnlyChanged) FReadOnlyChanged(row, !enabled);
        }
    }
}

void TFPGAOptionsGrid::GetState_Controls() {
    if (!FOptions) return;
    for (int32_t i = 0; i < FOptions->GetOptionCount(); ++i) {
        TFPGAOption_Abstract& option = *FOptions->GetOptionAt(i);
        const std::string value = EffectiveValue(option);
        // Computed from the working value before SetValue: active means set to something other
        // than Unspecified and the default; an unspecified option then receives its default.
        option.TemporaryActive =
            !IsUnspecified(option) &&
            !platform::SameTextIgnoringCase(option.TemporaryValue, option.GetDefaultValue());
        option.SetValue(value);
    }
}

TOptionRowStyle TFPGAOptionsGrid::Style(const TFPGAOption_Abstract& option) const {
    // A disabled option is drawn grey and never bold; an enabled one is bold when set to something
    // other than Unspecified and its default.
    if (!option.Enabled) return {false, true};
    return {!IsUnspecified(option) &&
                !platform::SameTextIgnoringCase(option.TemporaryValue, option.GetDefaultValue()),
            false};
}

bool TFPGAOptionsGrid::CanEdit(int32_t row) const {
    return row >= 0 && size_t(row) < FRows.size() && FRows[size_t(row)].Option &&
           FRows[size_t(row)].Option->Enabled;
}

} // namespace tarsen
