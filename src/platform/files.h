// Files and folders with the host platform's rules: paths use '/', and a file name is matched without
// regard to case when the exact name does not exist (a folder is never case-folded on disk).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The existing path for `path`: itself when it exists, else a file in the same folder whose name
// differs only in case; "" when there is none.
std::string ResolveFileIgnoringCase(const std::string& path);
bool FileExistsIgnoringCase(const std::string& path);
bool FolderExists(const std::string& path);

std::string IncludeTrailingSlash(const std::string& folder);
std::string ExtractFilePath(const std::string& path); // with trailing '/'; "" when no folder
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path); // with the dot; "" when none
std::string ChangeFileExt(const std::string& path, const std::string& ext);
bool IsAbsolutePath(const std::string& path);
// Reads a folder written the Windows way ("System\\") as "System/".
std::string ToNativeSeparators(const std::string& path);

// Folder of the module (executable or shared object) that contains `address`, with trailing '/'.
std::string ModuleFolderOf(const void* address);
std::string TempFolder(); // with trailing '/'

// Whole-file reads of input from outside. Only a regular file of at most `maxBytes` is read; a folder,
// device or FIFO (which could block or never end) and a larger file are refused before anything is
// read, so the memory a read takes is bounded. Errors are std::runtime_error naming the path.
inline constexpr uint64_t kMaxInputFileBytes = 64ull << 20;
std::vector<uint8_t> ReadFileBytes(const std::string& path, uint64_t maxBytes = kMaxInputFileBytes);
std::string ReadFileText(const std::string& path, uint64_t maxBytes = kMaxInputFileBytes);
void WriteFileText(const std::string& path, const std::string& text);

// Milliseconds as a 32-bit tick counter that wraps: the host's counter ("GetTickCount") when it has
// one, else a monotonic clock.
uint32_t TickCount();

std::string ToUpperAscii(std::string text);
std::string ToLowerAscii(std::string text);
bool SameTextIgnoringCase(const std::string& a, const std::string& b);

} // namespace platform
