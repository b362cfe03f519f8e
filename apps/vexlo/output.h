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

// How much a command says beside its results: -1 under --quiet, 1 under --verbose, 0 otherwise.
void set_verbosity(int level);
int verbosity();
// "vexlo: TEXT" on stderr, a remark beside the results (which variant was taken); not under --quiet.
void note(const std::string& text);
// The same, only under --verbose (where a setting came from).
void detail(const std::string& text);

// Writes a file the person asked for; UserError "cannot write PATH: REASON" when that fails.
void write_output_file(const std::string& path, const std::string& text);
// Why a file cannot be written at `path` ("No such file or directory", "Permission denied", "Is a
// directory"), for a writer that does not say; "the write failed" when nothing stands in the way. Creates
// nothing.
std::string write_failure_reason(const std::string& path);

// Key/value lines, aligned.
void print_table(const std::vector<std::pair<std::string, std::string>>& rows);

} // namespace vexlo
