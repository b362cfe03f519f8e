/*
 * Reads and writes the project file's text. parse builds ordered sections of name/value pairs, and
 * print writes them back with an escaping that parse undoes. The lookup and change methods work
 * only on the parsed sections in memory. Project checks refusal before calling parse, so a file
 * without the header is never rewritten. set and remove report whether anything changed, so
 * callers save only then.
 */
#include "hostkit/project_file.h"

#include <unordered_map>

namespace hostkit {

namespace {

enum class Part { section, name, value };

std::string encode(const std::string& text, Part part) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Marks the first and last byte, where blanks are escaped: value " x" prints as "%20x",
        // while "a b" stays as it is.
        const bool edge = i == 0 || i + 1 == text.size();
        bool escape = c < 0x20 || c == '%' || c == 0x7F || (edge && c == ' ');
        // parse splits a line at its first "=", so "=" in names is escaped, and a leading ";" or
        // "[" would make the line read as a comment or section header. For example, name "a=b"
        // prints as "a%3Db".
        if (part == Part::name) escape = escape || c == '=' || (i == 0 && (c == ';' || c == '#' || c == '['));
        // parse ends a section name at the first "]", so a "]" inside a section name prints as
        // "%5D".
        if (part == Part::section) escape = escape || c == ']';
        if (escape) {
            out += '%';
            // Two upper-case hexadecimal digits, high nibble first: a carriage return (13) prints
            // as "%0D".
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only "%" followed by two hexadecimal digits is decoded, so "100%" and "%G1" stay
        // unchanged; the i + 2 bound keeps both digits inside the text.
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string strip_line_end(std::string line) {
    // Also removes a trailing carriage return, so files with CR LF line ends read the same.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    return line;
}

} // namespace

ProjectFile ProjectFile::parse(const std::string& text) {
    ProjectFile file;
    // Where each section and each entry of a section sits, so that a repeated name is found at once:
    // reading stays linear in the size of the file however many entries it holds.
    std::unordered_map<std::string, size_t> sectionIndex;
    std::vector<std::unordered_map<std::string, size_t>> entryIndex;
    // Stays npos until the first section header, so entry lines before any header are skipped.
    size_t current = std::string::npos;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = strip_line_end(text.substr(start, end - start));
        start = end + 1;
        // The header line starts with ";" and is skipped here like any comment.
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string::npos) continue;
            std::string name = decode(line.substr(1, close - 1));
            // A repeated section header continues the first section of that name instead of
            // starting a second one.
            const auto [found, added] = sectionIndex.try_emplace(name, file.sections_.size());
            if (added) {
                file.sections_.push_back(Section{std::move(name), {}});
                entryIndex.emplace_back();
            }
            current = found->second;
            continue;
        }
        // The name ends at the first "=", so the value may hold "=" unescaped: "a=b=c" gives name
        // "a" and value "b=c".
        const size_t eq = line.find('=');
        if (current == std::string::npos || eq == std::string::npos) continue;
        Entries& entries = file.sections_[current].entries;
        std::string name = decode(line.substr(0, eq));
        std::string value = decode(line.substr(eq + 1));
        const auto [found, added] = entryIndex[current].try_emplace(name, entries.size());
        if (added)
            entries.emplace_back(std::move(name), std::move(value));
        else
            entries[found->second].second = std::move(value); // the last occurrence counts
    }
    return file;
}

std::string ProjectFile::refusal(const std::string& text) {
    if (text.empty()) return {}; // nothing to lose: taken as a new project
    if (text.find('\0') != std::string::npos) return "it holds NUL bytes (a binary file)";
    const size_t end = text.find('\n');
    // Only the first line counts; its line end and trailing blanks are dropped before the exact
    // comparison with the header.
    std::string first = strip_line_end(text.substr(0, end == std::string::npos ? text.size() : end));
    while (!first.empty() && first.back() == ' ')
        first.pop_back();
    if (first != kHeaderLine) return std::string("its first line is not \"") + kHeaderLine + "\"";
    return {};
}

std::string ProjectFile::print() const {
    // Every printed text starts with the header, so refusal accepts it when it is read back.
    std::string text = std::string(kHeaderLine) + "\n";
    for (const Section& s : sections_) {
        text += "[" + encode(s.name, Part::section) + "]\n";
        for (const auto& [name, value] : s.entries)
            text += encode(name, Part::name) + "=" + encode(value, Part::value) + "\n";
    }
    return text;
}

const ProjectFile::Section* ProjectFile::find(const std::string& section) const {
    for (const Section& s : sections_)
        if (s.name == section) return &s;
    return nullptr;
}

std::string ProjectFile::get(const std::string& section, const std::string& name,
                             const std::string& fallback) const {
    if (const Section* s = find(section))
        for (const auto& entry : s->entries)
            if (entry.first == name) return entry.second;
    return fallback;
}

bool ProjectFile::has(const std::string& section, const std::string& name) const {
    if (const Section* s = find(section))
        for (const auto& entry : s->entries)
            if (entry.first == name) return true;
    return false;
}

bool ProjectFile::set(const std::string& section, const std::string& name, const std::string& value) {
    Section* target = nullptr;
    for (Section& s : sections_)
        if (s.name == section) target = &s;
    // A missing section is appended, so new sections print after the existing ones.
    if (!target) target = &sections_.emplace_back(Section{section, {}});
    for (auto& entry : target->entries)
        if (entry.first == name) {
            if (entry.second == value) return false;
            entry.second = value;
            return true;
        }
    // New names go at the end of their section, keeping file order.
    target->entries.emplace_back(name, value);
    return true;
}

bool ProjectFile::remove(const std::string& section, const std::string& name) {
    for (auto s = sections_.begin(); s != sections_.end(); ++s) {
        if (s->name != section) continue;
        for (auto e = s->entries.begin(); e != s->entries.end(); ++e)
            if (e->first == name) {
                s->entries.erase(e);
                // Returns at once, because the erase leaves both iterators invalid.
                if (s->entries.empty()) sections_.erase(s);
                return true;
            }
        return false;
    }
    return false;
}

} // namespace hostkit
