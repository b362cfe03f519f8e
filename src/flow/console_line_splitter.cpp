/*
 * Splits console bytes into lines by the rules of its header and passes each line to the sink.
 * Feed copies plain characters in runs and calls Flush at a carriage return or at the length
 * limit. Flush either delivers the buffer, joined to a held line if there is one, or holds it.
 * Every flush then notifies Flushed.
 */
#include "flow/console_line_splitter.h"

#include "host/parameter_list.h"

#include <algorithm>

namespace tarsen {

namespace {
bool IsHeldLine(const std::string& line) {
    static constexpr char kNotFound[] = "file Not found";
    static constexpr size_t kNotFoundLength = sizeof kNotFound - 1;
    return line.compare(0, 5, "File:") == 0 ||
           (line.size() >= kNotFoundLength &&
            line.compare(line.size() - kNotFoundLength, kNotFoundLength, kNotFound) == 0);
}
} // namespace

void TConsoleLineSplitter::Feed(const char* Data, size_t Size) {
    const char* end = Data + Size;
    while (Data < end) {
        // Plain characters are copied in runs up to the next control character or the length limit.
        const size_t room = MaxLineLength - FBuffer.size();
        const char* stop = Data;
        // The run is limited by the free room, so the buffer never exceeds 513 characters: with
        // 510 characters buffered, only 3 more are copied before a forced flush.
        const char* runEnd = Data + std::min(room, size_t(end - Data));
        while (stop < runEnd && *stop != '\n' && *stop != '\r')
            ++stop;
        FBuffer.append(Data, size_t(stop - Data));
        Data = stop;
        // A full buffer is flushed in the middle of the text. The following characters start a
        // line that is delivered as an update, because Flush cleared FNewLine.
        if (FBuffer.size() >= MaxLineLength) {
            Flush();
            continue;
        }
        if (Data == end) break;
        // In "\r\n" the line ends at the carriage return and the line feed marks the next line as
        // new.
        if (*Data == '\n')
            FNewLine = true;
        else
            Flush();
        ++Data;
    }
}

void TConsoleLineSplitter::Flush() {
    if (IsHeldLine(FBuffer)) {
        // A held line leaves FNewLine untouched, so the flag carries over to the joined line.
        FPending = FBuffer; // a later held line replaces an earlier one
    } else {
        const bool isNew = FNewLine;
        FNewLine = false;
        if (FPending.empty()) {
            FSink.DeliverLine(FBuffer, isNew);
        } else {
            const std::string joined = FPending + ": " + TrimBlanks(FBuffer);
            FPending.clear();
            FSink.DeliverLine(joined, isNew);
        }
    }
    FBuffer.clear();
    FSink.Flushed();
}

void TConsoleLineSplitter::Reset() {
    FBuffer.clear();
    FPending.clear();
    FNewLine = true;
}

} // namespace tarsen
