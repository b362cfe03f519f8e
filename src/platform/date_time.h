// The host's date-time: days since 30 December 1899 with the time of day as the fraction, local time.
// 0 stands for "no date".
#pragma once

#include <ctime>
#include <string>

namespace platform {

using TDateTime = double;

// The current local date-time.
TDateTime Now();
// A calendar time (seconds since the Unix epoch, with a fraction) as a local date-time.
TDateTime UnixTimeToDateTime(double unixSeconds);
// The last-write time of a file as a local date-time; 0 when the file does not exist.
TDateTime FileDateTime(const std::string& path);

} // namespace platform
