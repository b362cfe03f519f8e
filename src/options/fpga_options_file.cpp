// Reading a default options file: sections of options, each with its kind, flag, default (possibly
// chosen by device family and tool version), value lists, conditions and script and command entries;
// and the head, tail, comment and commands-file texts of the set. Element and attribute names compare
// without regard to case; elements the format does not name are ignored.
#include "options/fpga_options.h"
#include "options/option_matching.h"
#include "platform/files.h"

#include <cstring>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

namespace tarsen {

using platform::SameTextIgnoringCase;

namespace {

// Children of an "option" element, in the order of the host's name table.
enum TOptionChild {
    eChild_Unknown,
    eChild_Kind,
    eChild_Advanced,
    eChild_ValueOnly,
    eChild_Flag,
    eChild_DefaultValue,
    eChild_Defaults,
    eChild_MinValue,
    eChild_MaxValue,
    eChild_Values,
    eChild_DeviceFamily,
    eChild_DeviceBaseName,
    eChild_DevicePackage,
    eChild_DeviceSpeedGrade,
    eChild_ToolVersion,
    eChild_ToolTip,
    eChild_OptionIf,
    eChild_Script,
    eChild_ScriptDefault,
    eChild_Command,
    eChild_CommandDefault,
};

// Indexed by TOptionChild; the static_assert below checks only the count, so a name added here
// must sit at the same position as its enumerator.
constexpr const char* kOptionChildNames[] = {
    "unknown",
    "kind",
    "advanced",
    "valueonly",
    "flag",
    "default_value",
    "defaults",
    "min_value",
    "max_value",
    "values",
    "device_family",
    "device_base_name",
    "device_package",
    "device_speedgrade",
    "tool_version",
    "tooltip",
    "option_if",
    "script",
    "script_default",
    "command",
    "command_default",
};
static_assert(std::size(kOptionChildNames) == 21);

// The scan starts at index 1, so an element literally named "unknown" falls through to
// eChild_Unknown like any name the table lacks.
TOptionChild OptionChildOf(const pugi::xml_node& node) {
    for (int i = 1; i < 21; ++i)
        if (SameTextIgnoringCase(node.name(), kOptionChildNames[i])) return static_cast<TOptionChild>(i);
    return eChild_Unknown;
}

// Only element nodes match; text, comment and other nodes never do.
bool Named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && SameTextIgnoringCase(node.name(), name);
}

// The first attribute whose name matches without regard to case wins; a missing attribute gives
// "", the same as an empty value.
std::string Attribute(const pugi::xml_node& node, const char* name) {
    for (const pugi::xml_attribute& a : node.attributes())
        if (SameTextIgnoringCase(a.name(), name)) return a.value();
    return {};
}

bool HasElementChildren(const pugi::xml_node& node) {
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element) return true;
    return false;
}

// The element's own text: its text and CDATA children, joined.
std::string Text(const pugi::xml_node& node) {
    std::string text;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    return text;
}

// Each comma-separated piece is appended after what the list already holds, in order.
void Append(TStringList& list, const std::string& commaText) {
    for (std::string& entry : SplitCommaText(commaText))
        list.push_back(std::move(entry));
}

// A default that may depend on the device family and tool version: a text element gives its text;
// otherwise its children ("default" elements) are tried in order, with conditions that accumulate from
// one child to the next, and the first whose conditions hold gives its "default_value".
std::string ResolveDefault(const pugi::xml_node& node, const std::string& current, const TDeviceFacts& device,
                           const std::string& tool) {
    // A text default replaces the current one outright: <default_value>4</default_value> gives
    // "4", and an empty element gives "".
    if (!HasElementChildren(node)) return Text(node);
    // The lists live outside the loop, which is what carries one alternative's families and tool
    // versions into every later one.
    TStringList families, tools;
    for (const pugi::xml_node& alternative : node.children()) {
        if (alternative.type() != pugi::node_element) continue;
        // Each alternative starts with an empty candidate, so one that passes without a
        // default_value gives ""; with two default_value children the last wins.
        std::string candidate;
        for (const pugi::xml_node& item : alternative.children()) {
            if (Named(item, "default_value"))
                candidate = Text(item);
            else if (Named(item, "device_family"))
                Append(families, Text(item));
            else if (Named(item, "tool_version"))
                Append(tools, Text(item));
        }
        // Only family and tool version are checked; base name, package and speed grade are passed
        // empty.
        if (DeviceConditionsPass(device, families, {}, {}, {}) && ToolListPasses(tool, tools))
            return candidate;
    }
    // When no alternative passes, the default read so far stays.
    return current;
}

// Everything an option element says, gathered first because the children may come in any order
// while the set's Add operation needs kind, flag, default and limits together; limits start at
// "0".
struct TOptionElement {
    std::string Section, Name;
    bool HasKind = false;
    std::string KindText;
    bool Advanced = false, ValueOnly = false;
    std::string Flag, Default, MinValue = "0", MaxValue = "0", Values, ToolTip;
    TStringList Families, BaseNames, Packages, SpeedGrades, Tools, Conditions;
    std::vector<TFPGAScript> Scripts, Commands;
};

// Without a kind element the option is Boolean; an unrecognised kind text, an empty one included,
// makes it a string option.
TFPGAOptionKind KindOf(const TOptionElement& e) {
    if (!e.HasKind) return eFPGAOption_Boolean;
    for (auto [name, kind] :
         {std::pair{"string", eFPGAOption_String}, std::pair{"boolean", eFPGAOption_Boolean},
          std::pair{"integer", eFPGAOption_Integer}, std::pair{"enum", eFPGAOption_Enum},
          std::pair{"real", eFPGAOption_Real}})
        if (SameTextIgnoringCase(e.KindText, name)) return kind;
    return eFPGAOption_String;
}

TOptionElement ReadOption(const pugi::xml_node& node, const std::string& section, const TDeviceFacts& device,
                          const std::string& tool) {
    TOptionElement e;
    e.Section = section;
    e.Name = Attribute(node, "id");
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        // For repeated children the last flag, tooltip, limit or values text wins, while list
        // children append and each option_if adds one condition.
        switch (OptionChildOf(child)) {
        case eChild_Kind:
            e.HasKind = true;
            e.KindText = Text(child);
            break;
        // Presence alone sets the flag; the text is not read, so <advanced>false</advanced> still
        // marks the option advanced.
        case eChild_Advanced:
            e.Advanced = true;
            break;
        case eChild_ValueOnly:
            e.ValueOnly = true;
            break;
        case eChild_Flag:
            e.Flag = Text(child);
            break;
        case eChild_DefaultValue:
        case eChild_Defaults:
            // Both spellings resolve against the default so far, so a later defaults element whose
            // alternatives all fail keeps an earlier default_value.
            e.Default = ResolveDefault(child, e.Default, device, tool);
            break;
        case eChild_MinValue:
            e.MinValue = Text(child);
            break;
        case eChild_MaxValue:
            e.MaxValue = Text(child);
            break;
        case eChild_Values:
            e.Values = Text(child);
            break;
        case eChild_DeviceFamily:
            Append(e.Families, Text(child));
            break;
        case eChild_DeviceBaseName:
            Append(e.BaseNames, Text(child));
            break;
        case eChild_DevicePackage:
            Append(e.Packages, Text(child));
            break;
        case eChild_DeviceSpeedGrade:
            Append(e.SpeedGrades, Text(child));
            break;
        case eChild_ToolVersion:
            Append(e.Tools, Text(child));
            break;
        case eChild_ToolTip:
            e.ToolTip = Text(child);
            break;
        case eChild_OptionIf:
            e.Conditions.push_back(Text(child));
            break;
        case eChild_Script:
        case eChild_ScriptDefault:
            // The first field records which of the two element names was used.
            e.Scripts.push_back(
                {OptionChildOf(child) == eChild_ScriptDefault, Attribute(child, "id"), Text(child)});
            break;
        case eChild_Command:
        case eChild_CommandDefault:
            e.Commands.push_back(
                {OptionChildOf(child) == eChild_CommandDefault, Attribute(child, "id"), Text(child)});
            break;
        case eChild_Unknown:
            break;
        }
    }
    return e;
}

// Creates the option through the set's Add operation of its kind, then gives it the rest of the element.
void AddOptionOf(TFPGAOptions& set, TOptionElement& e) {
    TFPGAOption_Abstract* option = nullptr;
    switch (KindOf(e)) {
    case eFPGAOption_Boolean:
        option = set.AddBooleanOption(e.Section, e.Name, e.Flag, e.Default, e.Values);
        break;
    case eFPGAOption_String:
        option = set.AddStringOption(e.Section, e.Name, e.Flag, e.Default);
        break;
    case eFPGAOption_Enum:
        option = set.AddEnumOption(e.Section, e.Name, e.Flag, e.Default, e.Values);
        break;
    case eFPGAOption_Integer:
        option = set.AddIntegerOption(e.Section, e.Name, e.Flag, e.Default, e.MinValue, e.MaxValue);
        break;
    case eFPGAOption_Real:
        option = set.AddRealOption(e.Section, e.Name, e.Flag, e.Default, e.MinValue, e.MaxValue);
        break;
    }
    // The lists are moved out of e, which is not used after this call.
    option->ValidFamilies = std::move(e.Families);
    option->ValidBaseDevices = std::move(e.BaseNames);
    option->ValidPackages = std::move(e.Packages);
    option->ValidSpeedGrades = std::move(e.SpeedGrades);
    option->ValidTools = std::move(e.Tools);
    option->Conditions = std::move(e.Conditions);
    option->Scripts = std::move(e.Scripts);
    option->Commands = std::move(e.Commands);
    option->Advanced = e.Advanced;
    option->ValueOnly = e.ValueOnly;
    option->ToolTip = e.ToolTip;
    // The working value the grid edits starts from the option's current value.
    option->TemporaryValue = option->GetValue();
    // An option with no lines of its own serves only through macros.
    if (!option->ValueOnly && option->Scripts.empty() && option->Commands.empty()) option->ValueOnly = true;
}

// 1-based line and column of a byte offset, for messages.
std::string LineAndColumn(const std::string& text, ptrdiff_t offset) {
    size_t line = 1, column = 1;
    for (ptrdiff_t i = 0; i < offset && size_t(i) < text.size(); ++i) {
        if (text[size_t(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What the parser lets through but XML does not allow: other than exactly one document element, or an
// attribute given twice on one element. "" when there is nothing.
std::string WellFormednessFault(pugi::xml_document& document) {
    int elements = 0;
    for (const pugi::xml_node& child : document.children())
        if (child.type() == pugi::node_element) ++elements;
    if (elements != 1) return elements ? "more than one document element" : "no document element";
    std::string fault;
    struct Walker : pugi::xml_tree_walker {
        std::string* fault;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() != pugi::node_element) return true;
            // Names compare exactly here, with case, while the reader ignores case; so "id" and
            // "Id" on one element pass this check and Attribute returns the first.
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
                    if (std::strcmp(a.name(), b.name()) == 0) {
                        *fault = std::string("attribute \"") + a.name() + "\" given twice on <" +
                                 node.name() + ">";
                        // Returning false ends the traversal, so only the first repeated attribute
                        // is reported.
                        return false;
                    }
            return true;
        }
    } walker;
    walker.fault = &fault;
    document.traverse(walker);
    return fault;
}

} // namespace

void TFPGAOptions::LoadOptions(const std::string& AFileName) {
    const std::string path = platform::ResolveFileIgnoringCase(AFileName);
    // A file that cannot be resolved leaves the set as it is, without error.
    if (path.empty()) return;
    LoadOptionsFromText(platform::ReadFileText(path), path);
}

void TFPGAOptions::LoadOptionsFromText(const std::string& text, const std::string& source) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed)
        throw std::runtime_error("default options file \"" + source + "\" is not well-formed XML: " +
                                 parsed.description() + " at " + LineAndColumn(text, parsed.offset));
    const std::string fault = WellFormednessFault(document);
    if (!fault.empty())
        throw std::runtime_error("default options file \"" + source + "\" is not well-formed XML: " + fault);
    const pugi::xml_node root = document.document_element();

    // The document is whole and well-formed, and the host has answered for the device: from here on
    // nothing fails, so the set changes only now.
    const TDeviceFacts device = LookupDeviceFacts(FDevice);
    // Options are cleared and then added in document order across sections; the head, tail,
    // comment and commands-file texts are assigned only when their elements appear.
    ClearOptions();
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        if (Named(child, "section")) {
            // The lookup ignores case, so "id" matches as well.
            const std::string section = Attribute(child, "Id");
            for (const pugi::xml_node& option : child.children()) {
                if (!Named(option, "option")) continue;
                TOptionElement e = ReadOption(option, section, device, FTool);
                AddOptionOf(*this, e);
            }
        } else if (Named(child, "script") || Named(child, "command")) {
            const bool script = Named(child, "script");
            const std::string pos = Attribute(child, "pos");
            // A pos other than head or tail, or none, leaves both texts unchanged.
            if (SameTextIgnoringCase(pos, "head"))
                (script ? Script_Head : Commands_Head) = Text(child);
            else if (SameTextIgnoringCase(pos, "tail"))
                (script ? Script_Tail : Commands_Tail) = Text(child);
        } else if (Named(child, "comment")) {
            Comment_Identifier = Text(child);
        } else if (Named(child, "command_filename")) {
            Commands_Filename = Text(child);
        }
    }
}

} // namespace tarsen
