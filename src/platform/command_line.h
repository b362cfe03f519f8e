// Command lines the Windows way: one text, arguments separated by blanks, a double quote starting or
// ending a quoted stretch in which blanks do not separate. The text is what messages show; the argument
// vector a process is started with is read back from it by the same rules.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The name put in double quotes when it holds a blank (a quote is added at either end where missing).
std::string QuoteNameWithBlanks(const std::string& name);

// The arguments of a command line. Quotes only group and are dropped; "" gives an empty argument.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

} // namespace platform
