// The summary items a flow sends to the host's runner (RunnerAddSummary), printed for people or, with
// --json, as an array of {"section", "name", "value", "file"} objects in the order they were sent.
#pragma once

#include "hostkit/flow_runner.h"

#include <vector>

namespace vexlo {

// Texts are shown unchanged: quoted for people, so that leading and trailing blanks stay visible.
void print_summary(const std::vector<hostkit::SummaryItem>& items, bool json);

} // namespace vexlo
