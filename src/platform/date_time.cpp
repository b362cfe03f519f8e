#include "platform/date_time.h"

#include <chrono>
#include <cmath>
#include <sys/stat.h>

namespace platform {

namespace {
// 1 January 1970 as a day count from 30 December 1899.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
} // namespace

TDateTime UnixTimeToDateTime(double unixSeconds) {
    const std::time_t whole = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm local{};
    localtime_r(&whole, &local);
    // Local time: shift by the zone offset in force at that moment.
    const double shifted = unixSeconds + static_cast<double>(local.tm_gmtoff);
    return kUnixEpochDays + shifted / kSecondsPerDay;
}

TDateTime Now() {
    using namespace std::chrono;
    const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return UnixTimeToDateTime(seconds);
}

TDateTime FileDateTime(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0) return 0;
    return UnixTimeToDateTime(static_cast<double>(st.st_mtim.tv_sec) +
                              static_cast<double>(st.st_mtim.tv_nsec) / 1e9);
}

} // namespace platform
