/*
 * Implements the option classes. Each option keeps a stored value (FValue) and a default, and,
 * while an editor holds it, a temporary value that CurrentValue prefers over FValue. Subclasses
 * map values on the way in and out: booleans store "True" or "False" and show one of their two
 * display values, while enumerations and numbers check text against their list or against number
 * syntax. GetValueFor turns the value into a tool line, either as "-Flag value" or by choosing
 * among script and command entries by id and default. Replicate and CopyTo copy options; CopyTo
 * sets a subclass's own lists before the shared fields.
 */
#include "options/fpga_option.h"

#include "platform/files.h"

namespace tarsen {

using platform::SameTextIgnoringCase;

// ---- abstract option

TFPGAOption_Abstract::TFPGAOption_Abstract(const std::string& ASection, const std::string& AName,
                                           const std::string& AFlag, const std::string& AValue)
    : FValue(AValue), DefaultValue(AValue), Section(ASection), Name(AName), Flag(AFlag) {}

// With an editor active, an unspecified choice yields the default and any other choice yields the
// editor's TemporaryValue; with no editor active, the stored FValue is returned.
std::string TFPGAOption_Abstract::CurrentValue() const {
    if (!TemporaryActive) return FValue;
    return TemporaryUnspecified ? GetDefaultValue() : TemporaryValue;
}

std::string TFPGAOption_Abstract::GetValue() const {
    return CurrentValue();
}

// While an editor is active, the new value also becomes its TemporaryValue and counts as
// specified, so CurrentValue returns it rather than the default.
void TFPGAOption_Abstract::SetValue(const std::string& value) {
    FValue = value;
    if (TemporaryActive) {
        TemporaryUnspecified = false;
        TemporaryValue = value;
    }
}

std::string TFPGAOption_Abstract::GetDefaultValue() const {
    return DefaultValue;
}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Abstract::Replicate() const {
    return nullptr;
}

void TFPGAOption_Abstract::CopyBaseTo(TFPGAOption_Abstract& option) const {
    option.ValidFamilies = ValidFamilies;
    option.ValidBaseDevices = ValidBaseDevices;
    option.ValidPackages = ValidPackages;
    option.ValidSpeedGrades = ValidSpeedGrades;
    option.ValidTools = ValidTools;
    option.Section = Section;
    option.Name = Name;
    option.Flag = Flag;
    option.Kind = Kind;
    option.DefaultValue = DefaultValue;
    option.TemporaryValue = TemporaryValue;
    // TemporaryValue, copied just above, is overwritten by this call when the target's editor is
    // active; TemporaryActive, TemporaryUnspecified and WasLoaded are not copied. SetValue is
    // virtual, so a boolean target maps the source's display value back to "True" or "False"
    // through its own display values.
    option.SetValue(GetValue());
    option.Position = Position;
    option.ToolTip = ToolTip;
    option.Advanced = Advanced;
    option.ValueOnly = ValueOnly;
    option.Enabled = Enabled;
    option.Data = Data;
    option.SourceSection = SourceSection;
    option.Conditions = Conditions;
}

void TFPGAOption_Abstract::CopyTo(TFPGAOption_Abstract& option) const {
    CopyBaseTo(option);
}

bool TFPGAOption_Abstract::CheckValue(const std::string&) const {
    return true;
}

// GetValue is used, so a boolean with display values {"off","on"} gives "Name=on"; SetValue maps
// that back when the string is read in again.
std::string TFPGAOption_Abstract::Parameters() const {
    return Name + "=" + GetValue();
}

std::string TFPGAOption_Abstract::GetMinValue() const {
    return {};
}
std::string TFPGAOption_Abstract::GetMaxValue() const {
    return {};
}
std::string TFPGAOption_Abstract::GetValues() const {
    return {};
}

bool TFPGAOption_Abstract::HasDefaultScript() const {
    for (const TFPGAScript& s : Scripts)
        if (s.Default) return true;
    return false;
}

bool TFPGAOption_Abstract::HasDefaultCommand() const {
    for (const TFPGAScript& s : Commands)
        if (s.Default) return true;
    return false;
}

// With an editor active, only a non-default choice counts; otherwise only a value loaded from the
// project counts.
bool TFPGAOption_Abstract::IsSpecified() const {
    return TemporaryActive ? !TemporaryUnspecified : WasLoaded;
}

std::string TFPGAOption_Abstract::GetValueFor(bool IsCmd) const {
    const std::string value = GetValue();
    // An empty value gives no line, whatever flag or entries the option has.
    if (value.empty()) return {};
    const bool specified = IsSpecified();

    // The plain flag form applies only to script lines of an option with a flag and with no script
    // or command entries.
    if (!IsCmd && !Flag.empty() && Scripts.empty() && Commands.empty()) {
        if (auto* boolean = dynamic_cast<const TFPGAOption_Boolean*>(this)) {
            // An unspecified boolean follows its default, so a default of "True" gives "-Flag"
            // even when the project held nothing.
            const bool isTrue = specified ? boolean->GetIsTrue() : SameTextIgnoringCase(DefaultValue, "True");
            return isTrue ? "-" + Flag : std::string();
        }
        // For example, flag "opt" with the specified value "3" gives "-opt 3"; an unspecified
        // option gives nothing.
        return specified ? "-" + Flag + " " + value : std::string();
    }

    std::string result;
    for (const TFPGAScript& entry : IsCmd ? Commands : Scripts) {
        if (specified) {
            // When specified, each entry whose Id equals the value in any case, and each
            // non-default entry with an empty Id, is appended in order. A default entry with an
            // empty Id starts the result only while nothing has been appended. For example,
            // entries {"fast","A"} and {"","B"} with the value "FAST" give "AB".
            if (SameTextIgnoringCase(entry.Id, value) || (!entry.Default && entry.Id.empty()))
                result += entry.Value;
            else if (result.empty() && entry.Default && entry.Id.empty())
                result = entry.Value;
        } else if (entry.Default) {
            result = entry.Value; // the last default entry wins
        }
    }
    return result;
}

// ---- boolean

TFPGAOption_Boolean::TFPGAOption_Boolean(const std::string& ASection, const std::string& AName,
                                         const std::string& AFlag, const std::string& AValue)
    : TFPGAOption_Abstract(ASection, AName, AFlag, AValue) {
    Kind = eFPGAOption_Boolean;
}

std::string TFPGAOption_Boolean::GetValue() const {
    return DisplayValueOf(CurrentValue());
}

// With display values {"off","on"}: "True", "true" or "ON" give "on", and "False", "" or any other
// text give "off".
std::string TFPGAOption_Boolean::DisplayValueOf(const std::string& value) const {
    if (BooleanValues.size() < 2) return value;
    // The true display value also reads as true: an editor's value taken from GetValue (TemporaryValue
    // after loading) must not turn false the moment the editor holds it.
    const bool isTrue = SameTextIgnoringCase(value, "True") || SameTextIgnoringCase(value, BooleanValues[1]);
    return isTrue ? BooleanValues[1] : BooleanValues[0];
}

// "True" and "False" in any case pass unchanged. With {"off","on"}, "On" becomes "True" and "off"
// becomes "False"; any other text is stored as it is.
std::string TFPGAOption_Boolean::StoredFormOf(const std::string& value) const {
    if (BooleanValues.size() >= 2 && !SameTextIgnoringCase(value, "True") &&
        !SameTextIgnoringCase(value, "False")) {
        if (SameTextIgnoringCase(value, BooleanValues[1])) return "True";
        if (SameTextIgnoringCase(value, BooleanValues[0])) return "False";
    }
    return value;
}

void TFPGAOption_Boolean::SetValue(const std::string& value) {
    TFPGAOption_Abstract::SetValue(StoredFormOf(value));
}

// The comparison is exact, which works because GetValue returns item 1 itself when the value reads
// as true.
bool TFPGAOption_Boolean::GetIsTrue() const {
    if (BooleanValues.size() < 2) return SameTextIgnoringCase(GetValue(), "True");
    return GetValue() == BooleanValues[1];
}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Boolean::Replicate() const {
    // The new option has no display values yet, and its value and default are the display text
    // that GetValue returns.
    return std::make_unique<TFPGAOption_Boolean>(Section, Name, Flag, GetValue());
}

void TFPGAOption_Boolean::CopyTo(TFPGAOption_Abstract& option) const {
    // The value lists first, so that the copied value is read with them.
    if (auto* target = dynamic_cast<TFPGAOption_Boolean*>(&option)) target->BooleanValues = BooleanValues;
    CopyBaseTo(option);
}

bool TFPGAOption_Boolean::CheckValue(const std::string& value) const {
    // Only the logical words pass, not the display values.
    return SameTextIgnoringCase(value, "True") || SameTextIgnoringCase(value, "False");
}

std::string TFPGAOption_Boolean::GetValues() const {
    return JoinCommaText(BooleanValues);
}

// ---- string and enumeration

TFPGAOption_String::TFPGAOption_String(const std::string& ASection, const std::string& AName,
                                       const std::string& AFlag, const std::string& AValue)
    : TFPGAOption_Abstract(ASection, AName, AFlag, AValue) {
    Kind = eFPGAOption_String;
}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_String::Replicate() const {
    return std::make_unique<TFPGAOption_String>(Section, Name, Flag, GetValue());
}

TFPGAOption_Enum::TFPGAOption_Enum(const std::string& ASection, const std::string& AName,
                                   const std::string& AFlag, const std::string& AValue)
    : TFPGAOption_String(ASection, AName, AFlag, AValue) {
    Kind = eFPGAOption_Enum;
}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Enum::Replicate() const {
    return std::make_unique<TFPGAOption_Enum>(Section, Name, Flag, GetValue());
}

void TFPGAOption_Enum::CopyTo(TFPGAOption_Abstract& option) const {
    if (auto* target = dynamic_cast<TFPGAOption_Enum*>(&option)) target->DisplayValues = DisplayValues;
    CopyBaseTo(option);
}

// The value must equal one of the display values, in any case; an empty list accepts nothing.
bool TFPGAOption_Enum::CheckValue(const std::string& value) const {
    for (const std::string& v : DisplayValues)
        if (SameTextIgnoringCase(v, value)) return true;
    return false;
}

std::string TFPGAOption_Enum::GetValues() const {
    return JoinCommaText(DisplayValues);
}

// ---- numbers

void TFPGAOption_AbstractNumber::CopyTo(TFPGAOption_Abstract& option) const {
    // A target that is not a number receives only the shared fields.
    if (auto* target = dynamic_cast<TFPGAOption_AbstractNumber*>(&option)) {
        target->MinValue = MinValue;
        target->MaxValue = MaxValue;
    }
    CopyBaseTo(option);
}

TFPGAOption_Integer::TFPGAOption_Integer(const std::string& ASection, const std::string& AName,
                                         const std::string& AFlag, const std::string& AValue)
    : TFPGAOption_AbstractNumber(ASection, AName, AFlag, AValue) {
    Kind = eFPGAOption_Integer;
}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Integer::Replicate() const {
    return std::make_unique<TFPGAOption_Integer>(Section, Name, Flag, GetValue());
}

bool TFPGAOption_Integer::CheckValue(const std::string& value) const {
    // Only the syntax is checked here; MinValue and MaxValue are not applied.
    return IsDecimalInt32(value);
}

TFPGAOption_Real::TFPGAOption_Real(const std::string& ASection, const std::string& AName,
                                   const std::string& AFlag, const std::string& AValue)
    : TFPGAOption_AbstractNumber(ASection, AName, AFlag, AValue) {
    Kind = eFPGAOption_Real;
}

std::unique_ptr<TFPGAOption_Abstract> TFPGAOption_Real::Replicate() const {
    return std::make_unique<TFPGAOption_Real>(Section, Name, Flag, GetValue());
}

bool TFPGAOption_Real::CheckValue(const std::string& value) const {
    return IsDecimalReal(value);
}

} // namespace tarsen
