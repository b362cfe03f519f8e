// Keeping the previous output of a tool under a backup name before the tool writes it again.
#pragma once

#include <string>

namespace tarsen {

// When `file` exists (its name matched without regard to case), an older `backup` is deleted and `file`
// is renamed to `backup`. Raises std::runtime_error naming both when the rename fails.
void MoveFileAside(const std::string& file, const std::string& backup);

} // namespace tarsen
