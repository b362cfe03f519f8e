// Text helpers of the option model: comma lists, the host's line splitting, case-insensitive
// replacement and the number checks of option values.
#pragma once

#include <string>
#include <vector>

namespace tarsen {

using TStringList = std::vector<std::string>;

// "a, b,c" -> {"a", "b", "c"}: split at commas, each entry trimmed, empty entries dropped.
TStringList SplitCommaText(const std::string& text);
// {"a", "b"} -> "a,b".
std::string JoinCommaText(const TStringList& list);

// A text as lines, the way a host string list takes a whole text: CR, LF and CR LF end a line; a final
// line break adds no empty line; an empty text gives no lines.
TStringList SplitTextLines(const std::string& text);

// Position of `pattern` in `text` from `from`, without regard to the case of A to Z; npos when absent.
size_t FindIgnoringCase(const std::string& text, const std::string& pattern, size_t from = 0);
// Replaces every occurrence of `pattern` (without regard to case), left to right, never rescanning the
// replacement. Returns whether anything was replaced. Raises std::length_error, leaving `text` as it
// was, when the result would be longer than `limit`.
bool ReplaceAllIgnoringCase(std::string& text, const std::string& pattern, const std::string& replacement,
                            size_t limit = std::string::npos);

// A decimal 32-bit integer: optional sign and digits only.
bool IsDecimalInt32(const std::string& text);
// A decimal real number: optional sign, digits with an optional fraction, optional exponent.
bool IsDecimalReal(const std::string& text);

} // namespace tarsen
