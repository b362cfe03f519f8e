/*
 * Builds a text report in the vendor's layout, one section per call to table or text, and puts a
 * heading and a numbered table of contents in front of them when str runs. The constructor always
 * adds a legal notice first, so it is entry 1 of the contents. The grouped and usage functions
 * format the figures that go into table cells.
 */
#include "vendorsim/report.h"

#include "vendorsim/console.h"
#include "vendorsim/installation.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <stdexcept>

namespace vendorsim {

namespace {

std::string border(const std::vector<size_t>& widths) {
    std::string line = "+";
    for (const size_t width : widths) {
        line += std::string(width + 2, '-') + "+";
    }
    return line + "\n";
}

// Each cell is padded to its column width; rows shorter than the widest get empty cells. The
// widths are computed from every cell, so the subtraction never goes below zero.
std::string row_text(const Report::Row& row, const std::vector<size_t>& widths) {
    std::string line = ";";
    for (size_t i = 0; i < widths.size(); ++i) {
        const std::string cell = i < row.size() ? row[i] : "";
        line += " " + cell + std::string(widths[i] - cell.size(), ' ') + " ;";
    }
    return line + "\n";
}

} // namespace

Report::Report(std::string tool, std::string revision, const Installation& installation)
    : tool_(std::move(tool)), revision_(std::move(revision)), version_line_(installation.version_line) {
    text("Legal Notice", {"This report was written by a stand-in for the vendor's tools. It has the vendor's",
                          "layout; its figures are estimates made from the design's gate-level netlist."});
}

void Report::table(const std::string& title, const Row& header, const std::vector<Row>& rows) {
    size_t columns = header.size();
    for (const Row& row : rows) {
        columns = std::max(columns, row.size());
    }
    std::vector<size_t> widths(std::max<size_t>(columns, 1), 0);
    // The widths start from the header and then grow to fit every row.
    for (const Row* row : {&header}) {
        for (size_t i = 0; i < row->size(); ++i) {
            widths[i] = std::max(widths[i], (*row)[i].size());
        }
    }
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    // The title spans the table; a long title widens the last column.
    size_t inner = 0;
    for (const size_t width : widths) {
        inner += width + 3;
    }
    // A border is 1 + sum(width + 3) characters long. With widths {3, 5}, inner is 6 + 8 - 1 = 13.
    // A 20-character title needs 22, so the last width grows by 9 to 14.
    inner -= 1; // between the outer "+" signs
    if (title.size() + 2 > inner) {
        widths.back() += title.size() + 2 - inner;
        inner = title.size() + 2;
    }
    std::string section = "+" + std::string(inner, '-') + "+\n";
    section += "; " + title + std::string(inner - 2 - title.size(), ' ') + " ;\n";
    section += border(widths);
    if (!header.empty()) {
        section += row_text(header, widths);
        section += border(widths);
    }
    for (const Row& row : rows) {
        section += row_text(row, widths);
    }
    section += border(widths);
    titles_.push_back(title);
    sections_.push_back(section);
}

void Report::text(const std::string& title, const std::vector<std::string>& lines) {
    const std::string rule(title.size() + 4, '-');
    std::string section = rule + "\n; " + title + " ;\n" + rule + "\n";
    for (const std::string& line : lines) {
        section += line + "\n";
    }
    titles_.push_back(title);
    sections_.push_back(section);
}

std::string Report::str() const {
    std::string out = fmt::format("{} report for {}\n{}\nQuartus II {}\n\n\n", tool_, revision_,
                                  timestamp_now(), version_line_);
    out += "---------------------\n; Table of Contents ;\n---------------------\n";
    for (size_t i = 0; i < titles_.size(); ++i) {
        // The entries are numbered from 1 and right-aligned to three characters, in the order the
        // sections were added.
        out += fmt::format("{:>3}. {}\n", i + 1, titles_[i]);
    }
    for (const std::string& section : sections_) {
        out += "\n\n\n" + section;
    }
    return out + "\n\n";
}

void Report::write(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << str();
    // The stream is checked after writing, so both a failed open and a failed write raise the
    // error.
    if (!file) {
        throw std::runtime_error(fmt::format("Can't write the report file {}", path));
    }
}

std::string grouped(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Commas go every three digits from the right: "1234567" gets one at index 4 and then at index
    // 1, giving "1,234,567".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<size_t>(i), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

std::string usage(int64_t used, int64_t available) {
    std::string percent;
    if (available <= 0) {
        percent = "0";
    } else if (used > 0 && used * 100 < available) {
        percent = "< 1";
    } else {
        percent = std::to_string(used * 100 / available);
    }
    return fmt::format("{} / {} ( {} % )", grouped(used), grouped(available), percent);
}

} // namespace vendorsim
