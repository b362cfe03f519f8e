// The host's text-file writer (client member 32A: full path, text; true when written). The host refuses
// a file that another process holds and tells the user; an editor that has the file open is told before
// and after. Without a host client the file is written directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarsen {

constexpr int32_t kClient_WriteTextFile = 0x32A;

// The lines, each ended by CR LF. False when the host refused the file.
bool WriteTextFileThroughHost(const std::string& FileName, const std::vector<std::string>& Lines);

} // namespace tarsen
