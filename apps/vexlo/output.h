// Output for people and, with --json, for programs.
#pragma once

#include "platform/variant.h"

#include <string>
#include <utility>
#include <vector>

namespace vexlo {

std::string json_escape(const std::string& text);
// A variant as a JSON value (texts quoted, booleans true/false, numbers plain, objects "object"/null).
std::string json_value(const com::Variant& value);
// A variant for people: texts quoted, unsigned values also in hexadecimal.
std::string human_value(const com::Variant& value);

// Key/value lines, aligned.
void print_table(const std::vector<std::pair<std::string, std::string>>& rows);

} // namespace vexlo
