#pragma once
// The boards and their periods. The all-time board never ends; a weekly board runs from Monday
// 00:00 UTC for seven days; a daily board is one UTC day, and all its runs start from the day's
// one seed, drawn from the service's secret so that no one can know it before the day.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gyre::boards {

/// Which board a run is for.
enum class board_kind { all_time, weekly, daily };

/// Every board, in the order the service lists them.
inline constexpr board_kind every_board[] = {board_kind::all_time, board_kind::weekly,
                                             board_kind::daily};

/// The board of a name in the API ("all-time", "weekly", "daily"), if it is one.
std::optional<board_kind> board_named(std::string_view name);

/// The board's name in the API.
std::string_view board_name(board_kind b);

/// Milliseconds since 1970-01-01 00:00 UTC.
using epoch_ms = std::int64_t;

/// The board's period a moment falls in: "all" for all time, the date of the week's Monday
/// ("2025-03-10") for a week, the date ("2025-03-14") for a day.
std::string period_at(board_kind b, epoch_ms at);

/// Whether text names a period of the board, as period_at writes them.
bool valid_period(board_kind b, std::string_view period);

/// A moment in UTC as ISO 8601 to the second: "2025-03-14T21:07:55Z".
std::string utc_text(epoch_ms at);

/// The seed every run of a day's board starts from: from the service's secret and the day.
std::uint64_t daily_seed(std::string_view secret, std::string_view day);

} // namespace gyre::boards
