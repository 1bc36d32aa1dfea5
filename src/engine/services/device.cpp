/*
 * Parses calendar dates strictly and supplies today's UTC date, which a date set for the run
 * replaces.
 */
#include "engine/services/device.h"

#include <charconv>
#include <chrono>

namespace fh {
namespace {

// from_chars stops at the first character it cannot use, so the end check is what turns down text
// such as "1x".
bool read_number(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<CalendarDate> parse_calendar_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    CalendarDate d;
    if (!read_number(text.substr(0, 4), d.year) || !read_number(text.substr(5, 2), d.month) ||
        !read_number(text.substr(8, 2), d.day))
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(d.year), std::chrono::month(unsigned(d.month)),
                                          std::chrono::day(unsigned(d.day))};
    // The shape alone is not enough: 2023-02-29 passes the checks above but is no real day, so it
    // gives nullopt.
    if (!ymd.ok()) return std::nullopt;
    return d;
}

CalendarDate Device::today_utc() const {
    if (today_) return *today_;
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd{days};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

}  // namespace fh
