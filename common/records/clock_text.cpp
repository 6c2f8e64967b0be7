#include "common/records/clock_text.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace tarvo::records {

namespace {

// Named here rather than by the C library, so the text never depends on a locale.
constexpr std::array<const char*, 7> day_names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string clock_text(std::int64_t seconds_since_1970) {
    std::time_t time = static_cast<std::time_t>(seconds_since_1970);
    std::tm local{};
    if (!localtime_r(&time, &local)) local = std::tm{};
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%s %s %02d %02d:%02d:%02d %d",
                  day_names[local.tm_wday % 7], month_names[local.tm_mon % 12], local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
    return text.data();
}

}  // namespace tarvo::records
