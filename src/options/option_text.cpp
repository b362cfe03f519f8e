/*
 * Text helpers for the option model: comma lists, splitting a text into lines, search and
 * replacement that ignore the case of A to Z, and checks that a string is a decimal 32-bit integer
 * or a decimal real. ReplaceAllIgnoringCase builds on FindIgnoringCase. Every function works on
 * its own arguments and shares no state.
 */
#include "options/option_text.h"

#include "host/parameter_list.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace tarsen {

namespace {
inline char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

TStringList SplitCommaText(const std::string& text) {
    TStringList list;
    size_t start = 0;
    // The <= lets the loop take the piece after the last comma; e.g. "a,,b," yields {"a", "b"},
    // the empty pieces being dropped, and an empty text yields no entries.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string entry = TrimBlanks(text.substr(start, comma - start));
        if (!entry.empty()) list.push_back(std::move(entry));
        start = comma + 1;
    }
    return list;
}

std::string JoinCommaText(const TStringList& list) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        text += list[i];
    }
    return text;
}

TStringList SplitTextLines(const std::string& text) {
    TStringList lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // A CR directly followed by LF is one break, and a lone CR or LF ends a line by itself, so
        // "a\r\rb" gives {"a", "", "b"}.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

size_t FindIgnoringCase(const std::string& text, const std::string& pattern, size_t from) {
    if (pattern.empty()) return from <= text.size() ? from : std::string::npos;
    if (pattern.size() > text.size()) return std::string::npos;
    const char first = Lower(pattern[0]);
    // Only A to Z fold, so other letters must match exactly.
    for (size_t i = from; i + pattern.size() <= text.size(); ++i) {
        if (Lower(text[i]) != first) continue;
        size_t k = 1;
        while (k < pattern.size() && Lower(text[i + k]) == Lower(pattern[k]))
            ++k;
        if (k == pattern.size()) return i;
    }
    return std::string::npos;
}

bool ReplaceAllIgnoringCase(std::string& text, const std::string& pattern, const std::string& replacement,
                            size_t limit) {
    if (pattern.empty()) return false;
    size_t at = FindIgnoringCase(text, pattern);
    if (at == std::string::npos) return false;
    std::string out;
    size_t from = 0;
    while (at != std::string::npos) {
        out.append(text, from, at - from);
        out += replacement;
        // The limit is checked after each replacement so growth stops early; the result is built
        // in a separate string, so `text` is untouched when this throws.
        if (out.size() > limit) throw std::length_error("replaced text longer than " + std::to_string(limit));
        // Searching resumes after the match in the original text, so the replacement is never
        // searched; e.g. replacing "a" with "aa" in "aA" gives "aaaa".
        from = at + pattern.size();
        at = FindIgnoringCase(text, pattern, from);
    }
    out.append(text, from, std::string::npos);
    if (out.size() > limit) throw std::length_error("replaced text longer than " + std::to_string(limit));
    text = std::move(out);
    return true;
}

bool IsDecimalInt32(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
        // The running value may reach INT32_MAX + 1 only for the negative bound: "-2147483648"
        // passes, "2147483648" fails at the final check, and longer digit strings stop here before
        // the 64-bit value can overflow.
        if (value > int64_t(INT32_MAX) + 1) return false;
    }
    return negative || value <= INT32_MAX;
}

bool IsDecimalReal(const std::string& text) {
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - start;
    };
    // Digits may stand on either side of the point, but at least one is needed: ".5" and "5."
    // pass, while "." and "e5" fail. An exponent needs digits too.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

} // namespace tarsen
