// Fuzzes the reading of pin assignments (a ".qsf" or Tcl file evaluated with the assignment commands
// alone) and the ball check: nothing throws, nothing runs away, and after the check no two ports share a
// ball and every ball is one the package has.
#include "hostkit/design/pin_assignments.h"

#include <algorithm>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hostkit;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PinAssignments assignments = read_pin_assignments(text, "fuzz.qsf");
    const std::vector<std::string> balls = {"A1", "A2", "B1", "V13", "W10"};
    check_balls(assignments, balls, "fuzz");
    std::set<std::string> taken;
    for (const PinAssignment& p : assignments.ports) {
        if (p.port.empty()) std::abort();
        if (p.ball.empty()) continue;
        if (!taken.insert(p.ball).second) std::abort();
        if (std::find(balls.begin(), balls.end(), p.ball) == balls.end()) std::abort();
        if (assignments.at_ball(p.ball) != &p) std::abort();
    }
    return 0;
}
