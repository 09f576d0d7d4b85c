/*
 * Turns moments into board periods and back-checks periods given as text, all in UTC. A period is
 * a string, "all" or a date, and valid_period accepts just the dates that period_at could write
 * for that kind of board, from the year 2000 on. The daily seed is derived from the same date
 * text, so that spelling must stay stable.
 */
#include "boards/periods.h"
#include "boards/ids.h"
#include <chrono>
#include <cstdio>

namespace gyre::boards {

namespace {

using namespace std::chrono;

std::string date_text(year_month_day d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buf;
}

sys_days day_of(epoch_ms at) {
    // floor rather than a cast, so that a moment before 1970 falls in its own day and not the next
    // one.
    return floor<days>(sys_time<milliseconds>(milliseconds(at)));
}

// The date a text names, written as date_text writes it, if it is one.
std::optional<sys_days> date_named(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t from[3] = {0, 5, 8};
    const std::size_t size[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (std::size_t i = 0; i < size[p]; ++i) {
            const char ch = text[from[p] + i];
            if (ch < '0' || ch > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (ch - '0');
        }
    const year_month_day d{year(parts[0]), month(static_cast<unsigned>(parts[1])),
                           day(static_cast<unsigned>(parts[2]))};
    // ok() refuses dates the calendar lacks, such as 2025-02-30.
    if (!d.ok() || parts[0] < 2000) return std::nullopt;
    return sys_days(d);
}

} // namespace

std::optional<board_kind> board_named(std::string_view name) {
    for (board_kind b : every_board)
        if (board_name(b) == name) return b;
    return std::nullopt;
}

std::string_view board_name(board_kind b) {
    switch (b) {
    case board_kind::all_time:
        return "all-time";
    case board_kind::weekly:
        return "weekly";
    case board_kind::daily:
        return "daily";
    }
    return "all-time";
}

std::string period_at(board_kind b, epoch_ms at) {
    const sys_days d = day_of(at);
    switch (b) {
    case board_kind::all_time:
        return "all";
    case board_kind::weekly:
        // Subtracting weekdays gives 0 to 6 days, counted round the week: Friday 2025-03-14 goes
        // back 4 days to 2025-03-10, and a Sunday goes back 6.
        return date_text(year_month_day(d - (weekday(d) - Monday)));
    case board_kind::daily:
        return date_text(year_month_day(d));
    }
    return "all";
}

bool valid_period(board_kind b, std::string_view period) {
    if (b == board_kind::all_time) return period == "all";
    const auto d = date_named(period);
    if (!d) return false;
    return b == board_kind::daily || weekday(*d) == Monday;
}

std::string utc_text(epoch_ms at) {
    const auto t = sys_time<milliseconds>(milliseconds(at));
    const sys_days d = floor<days>(t);
    const hh_mm_ss<seconds> time(floor<seconds>(t - d));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02dZ", date_text(year_month_day(d)).c_str(),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buf;
}

std::uint64_t daily_seed(std::string_view secret, std::string_view day) {
    const std::string mac = hmac_sha256(secret, std::string("gyre daily seed ") + std::string(day));
    std::uint64_t seed = 0;
    // The first eight bytes of the MAC, most significant first, on every machine alike. Changing
    // the prefix or this order would change the seed of every day.
    for (int i = 0; i < 8; ++i) seed = (seed << 8) | static_cast<unsigned char>(mac[i]);
    return seed;
}

} // namespace gyre::boards
