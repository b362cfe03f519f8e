// A report file in the vendor's layout: a heading, a table of contents, then sections, each a titled
// table drawn with "+---+" borders and ";"-separated, blank-padded cells:
//
//     +--------------------------------------------------+
//     ; Fitter Summary                                   ;
//     +-----------------------+--------------------------+
//     ; Fitter Status         ; Successful - Sun Dec 13  ;
//     +-----------------------+--------------------------+
//
// or titled text ("; Fitter Messages ;" followed by the tool's message lines).
#pragma once

#include <string>
#include <vector>

namespace vendorsim {

struct Installation;

class Report {
public:
    using Row = std::vector<std::string>;

    // "Fitter" report for revision "blinky".
    Report(std::string tool, std::string revision, const Installation& installation);

    // A table; `header` may be empty. Every row has as many cells as the widest row (missing cells blank).
    void table(const std::string& title, const Row& header, const std::vector<Row>& rows);
    void text(const std::string& title, const std::vector<std::string>& lines);

    std::string str() const;
    // Throws std::runtime_error when the file cannot be written.
    void write(const std::string& path) const;

private:
    std::string tool_;
    std::string revision_;
    std::string version_line_;
    std::vector<std::string> titles_;
    std::vector<std::string> sections_;
};

// 42959 -> "42,959".
std::string grouped(int64_t value);
// "1,234 / 5,678 ( 22 % )", "0 / 156 ( 0 % )", "3 / 42,959 ( < 1 % )".
std::string usage(int64_t used, int64_t available);

} // namespace vendorsim
