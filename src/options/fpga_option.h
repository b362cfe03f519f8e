// One FPGA option of a vendor stage: its value and default, the conditions under which it applies, and
// the script and command entries that turn it into tool lines.
#pragma once

#include "options/option_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarsen {

enum TFPGAOptionKind : int32_t {
    eFPGAOption_String = 0,
    eFPGAOption_Integer = 1,
    eFPGAOption_Boolean = 2,
    eFPGAOption_Enum = 3,
    eFPGAOption_Real = 4,
};

// A script or command entry: Value is the line text; Id names the option value it belongs to (empty for
// any value); a Default entry serves when the option is not specified.
struct TFPGAScript {
    bool Default = false;
    std::string Id;
    std::string Value;
};

class TFPGAOption_Abstract {
public:
    TFPGAOption_Abstract(const std::string& ASection, const std::string& AName, const std::string& AFlag,
                         const std::string& AValue);
    virtual ~TFPGAOption_Abstract() = default;
    TFPGAOption_Abstract(const TFPGAOption_Abstract&) = delete;
    TFPGAOption_Abstract& operator=(const TFPGAOption_Abstract&) = delete;

    std::string FValue;
    TStringList ValidFamilies, ValidBaseDevices, ValidPackages, ValidSpeedGrades;
    TStringList ValidTools; // compared without regard to case
    std::string DefaultValue;
    std::string Section;
    std::string Name; // unique within a set; the key for lookups and project storage
    std::string Flag; // tool switch name and macro key
    TFPGAOptionKind Kind = eFPGAOption_String;
    int32_t Position = -1;
    std::string ToolTip;
    bool WasLoaded = false; // the project held a value different from the default
    bool Advanced = false;
    bool ValueOnly = false; // produces no lines itself, used only through macros
    bool Enabled = true;
    void* Data = nullptr; // the editor's row
    std::string TemporaryValue;
    bool TemporaryActive = false;      // an editor holds a value for this option
    bool TemporaryUnspecified = false; // the editor's choice is the default
    std::string SourceSection;
    TStringList Conditions;
    std::vector<TFPGAScript> Scripts, Commands;

    virtual std::string GetValue() const;
    // A new option of the same class with this one's section, name and flag and GetValue as value and
    // default; none for the abstract classes.
    virtual std::unique_ptr<TFPGAOption_Abstract> Replicate() const;
    virtual void CopyTo(TFPGAOption_Abstract& option) const;
    virtual bool CheckValue(const std::string& value) const;
    virtual std::string Parameters() const;
    virtual std::string GetMinValue() const;
    virtual std::string GetMaxValue() const;
    virtual std::string GetValues() const;
    // The option's line for command lines (IsCmd) or script lines; "" when it gives none.
    virtual std::string GetValueFor(bool IsCmd) const;
    virtual std::string GetDefaultValue() const;

    virtual void SetValue(const std::string& value);
    // `value` in the form SetValue stores it (FValue); the value itself unless a subclass maps it.
    virtual std::string StoredFormOf(const std::string& value) const { return value; }
    void SetDefaultValue(const std::string& value) { DefaultValue = value; }
    void InsertTool(const std::string& version) { ValidTools.push_back(version); }
    bool HasDefaultScript() const;
    bool HasDefaultCommand() const;

    // Specified: the project gave a value of its own, or an editor holds one that is not the default.
    bool IsSpecified() const;

protected:
    // The value before any mapping of a subclass.
    std::string CurrentValue() const;
    void CopyBaseTo(TFPGAOption_Abstract& option) const;
};

class TFPGAOption_Boolean : public TFPGAOption_Abstract {
public:
    TFPGAOption_Boolean(const std::string& ASection, const std::string& AName, const std::string& AFlag,
                        const std::string& AValue);
    TStringList BooleanValues; // display values: item 0 for false, item 1 for true

    // With two display values, the display value of the logical value.
    std::string GetValue() const override;
    // How GetValue shows a value ("True" or the true display value: item 1; anything else: item 0); the
    // value itself without two display values.
    std::string DisplayValueOf(const std::string& value) const;
    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
    void CopyTo(TFPGAOption_Abstract& option) const override;
    bool CheckValue(const std::string& value) const override; // "TRUE" or "FALSE", any case
    std::string GetValues() const override;
    // Display values are stored as "True" and "False", so a value read back from GetValue (by the
    // project storage or the parameter string) keeps its meaning.
    void SetValue(const std::string& value) override;
    std::string StoredFormOf(const std::string& value) const override;
    void SetValues(const std::string& commaText) { BooleanValues = SplitCommaText(commaText); }
    bool GetIsTrue() const;
};

class TFPGAOption_String : public TFPGAOption_Abstract {
public:
    TFPGAOption_String(const std::string& ASection, const std::string& AName, const std::string& AFlag,
                       const std::string& AValue);
    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
};

class TFPGAOption_Enum : public TFPGAOption_String {
public:
    TFPGAOption_Enum(const std::string& ASection, const std::string& AName, const std::string& AFlag,
                     const std::string& AValue);
    TStringList DisplayValues; // compared without regard to case

    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
    void CopyTo(TFPGAOption_Abstract& option) const override;
    bool CheckValue(const std::string& value) const override;
    std::string GetValues() const override;
    void SetValues(const std::string& commaText) { DisplayValues = SplitCommaText(commaText); }
};

class TFPGAOption_AbstractNumber : public TFPGAOption_Abstract {
public:
    using TFPGAOption_Abstract::TFPGAOption_Abstract;
    std::string MinValue = "0", MaxValue = "0";

    void CopyTo(TFPGAOption_Abstract& option) const override;
    std::string GetMinValue() const override { return MinValue; }
    std::string GetMaxValue() const override { return MaxValue; }
};

class TFPGAOption_Integer : public TFPGAOption_AbstractNumber {
public:
    TFPGAOption_Integer(const std::string& ASection, const std::string& AName, const std::string& AFlag,
                        const std::string& AValue);
    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
    bool CheckValue(const std::string& value) const override;
    void SetMinValue(int32_t value) { MinValue = std::to_string(value); }
    void SetMaxValue(int32_t value) { MaxValue = std::to_string(value); }
};

class TFPGAOption_Real : public TFPGAOption_AbstractNumber {
public:
    TFPGAOption_Real(const std::string& ASection, const std::string& AName, const std::string& AFlag,
                     const std::string& AValue);
    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
    bool CheckValue(const std::string& value) const override;
};

} // namespace tarsen
