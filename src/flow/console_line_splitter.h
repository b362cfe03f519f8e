// The console runner's line rules: bytes in, lines out. A line feed only marks that the next line is a
// new one; a carriage return ends the line; 513 characters end it too. A line that names a file
// ("File:" at its start, or "file Not found" at its end) is held back and joined to the line after it.
// A line is delivered as new when a line feed came before it, otherwise as an update of the last one.
#pragma once

#include <cstddef>
#include <string>

namespace tarsen {

class TConsoleLineSplitter {
public:
    static constexpr size_t MaxLineLength = 513;

    class TSink {
    public:
        virtual void DeliverLine(const std::string& Line, bool IsNewLine) = 0;
        // After every flush, delivered or held.
        virtual void Flushed() = 0;

    protected:
        ~TSink() = default;
    };

    explicit TConsoleLineSplitter(TSink& ASink) : FSink(ASink) { FBuffer.reserve(MaxLineLength); }

    void Feed(const char* Data, size_t Size);
    // Takes what is buffered as a line (also when the output ends).
    void Flush();
    // Starts over: empty buffer, nothing held, new-line flag set.
    void Reset();

    const std::string& Pending() const { return FPending; }

private:
    TSink& FSink;
    std::string FBuffer;
    std::string FPending;
    bool FNewLine = true;
};

} // namespace tarsen
