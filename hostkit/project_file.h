// The text form of a host project on disk: sections of name=value entries, in order.
//
//     ; Vexlo project
//     [Project]
//     UserID=$0x1A2B
//     [Options:Translate DesignQuartus_sh]
//     Optimization Technique=Speed
//     CustomOptionsUser_Cmd=set_global_assignment -name X 1#0D#0A
//
// The first line is the header above. A line is a section header "[name]", an entry "name=value" (the
// name ends at the first "="), a comment starting with ";" or blank. Any byte that would change the
// reading of a line is written as "%" and two hexadecimal digits: "%" itself and control characters
// everywhere, "=" in names, "]" in section names, and blanks at either end of a name, value or section name
// (leading ";", "#" and "[" of names too). On reading, "%" with two hexadecimal digits is decoded and any
// other "%" is kept, so a file edited by hand stays readable. Lines that fit none of the forms are ignored.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hostkit {

class ProjectFile {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Section {
        std::string name;
        Entries entries;
    };

    // The first line of every project file.
    static constexpr const char* kHeaderLine = "; Vexlo project";

    static ProjectFile parse(const std::string& text);
    // Why `text` is not a project file that may be rewritten ("" when it is one): a file that holds NUL
    // bytes or does not begin with the header line is someone else's, and rewriting it would lose it.
    // An empty text is a new project.
    static std::string refusal(const std::string& text);
    std::string print() const;

    // Exact-case names; "" / false when absent.
    const Section* find(const std::string& section) const;
    std::string get(const std::string& section, const std::string& name,
                    const std::string& fallback = "") const;
    bool has(const std::string& section, const std::string& name) const;
    // Returns whether anything changed; a section left without entries is dropped.
    bool set(const std::string& section, const std::string& name, const std::string& value);
    bool remove(const std::string& section, const std::string& name);

    const std::vector<Section>& sections() const { return sections_; }

private:
    std::vector<Section> sections_;
};

} // namespace hostkit
