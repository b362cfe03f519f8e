// The clock period a project asks for: a "create_clock -period NS" in its timing constraints file (SDC,
// read in a Tcl interpreter that knows the constraint commands), else the classic
// "FMAX_REQUIREMENT" assignment ("50 MHz", "20 ns").
#pragma once

#include <optional>
#include <string>

namespace vendorsim {

class Console;
class QuartusProject;

inline constexpr const char* kFmaxRequirementSource = "FMAX_REQUIREMENT";

struct ClockConstraint {
    std::string target;   // the port the clock is created on; empty when the constraint names none
    double period_ns = 0; // above 0
    std::string source;   // "blinky_sta.sdc" or "FMAX_REQUIREMENT"
    double mhz() const { return 1000.0 / period_ns; }
};

// Reads the first clock of an SDC text. Throws std::invalid_argument with the interpreter's message.
std::optional<ClockConstraint> read_sdc_clock(const std::string& text, const std::string& file_name);

// Reads "50 MHz", "20 ns", "20" (ns); nullopt when it is none of them or not above 0.
std::optional<double> period_from_requirement(const std::string& text);

// The project's clock: `sdc_file` (a path, may be empty) when it exists, then the SDC_FILE assignment,
// then FMAX_REQUIREMENT. A constraints file that cannot be read gives a warning and is skipped.
std::optional<ClockConstraint> project_clock(const QuartusProject& project, const std::string& sdc_file,
                                             Console& console);

} // namespace vendorsim
