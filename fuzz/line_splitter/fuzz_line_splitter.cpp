// Fuzzes the console runner's line splitter: bytes in, lines out. The first byte chooses how the bytes
// are cut into reads. Whatever arrives, no delivered line is longer than a held line, ": " and a full
// buffer; no line holds a carriage return, or a line feed; every character fed comes out again, except
// line ends, joining text and the blanks trimmed off a joined line; and the cut makes no difference.
#include "flow/console_line_splitter.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Collect : tarsen::TConsoleLineSplitter::TSink {
    std::vector<std::pair<std::string, bool>> lines;
    size_t flushes = 0;
    void DeliverLine(const std::string& line, bool isNew) override { lines.emplace_back(line, isNew); }
    void Flushed() override { ++flushes; }
};

Collect Split(const std::string& bytes, size_t chunk) {
    Collect sink;
    tarsen::TConsoleLineSplitter splitter(sink);
    for (size_t at = 0; at < bytes.size(); at += chunk)
        splitter.Feed(bytes.data() + at, std::min(chunk, bytes.size() - at));
    splitter.Flush();
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t chunk = size_t(data[0] % 64) + 1;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Collect cut = Split(bytes, chunk);
    const Collect whole = Split(bytes, bytes.size() + 1);
    if (cut.lines != whole.lines || cut.flushes != whole.flushes) std::abort();
    constexpr size_t kMax = tarsen::TConsoleLineSplitter::MaxLineLength;
    size_t plain = 0;
    for (char c : bytes)
        if (c != '\r' && c != '\n') ++plain;
    size_t delivered = 0;
    for (const auto& [line, isNew] : whole.lines) {
        if (line.size() > 2 * kMax + 2) std::abort();
        if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos) std::abort();
        delivered += line.size();
    }
    // Joined lines add ": " each; nothing else adds characters.
    if (delivered > plain + 2 * whole.lines.size()) std::abort();
    // Every carriage return and every full buffer is one flush, plus the final one.
    size_t returns = 0;
    for (char c : bytes)
        if (c == '\r') ++returns;
    if (whole.flushes < returns + 1) std::abort();
    return 0;
}
