#pragma once
// The board page: the top 100 of the all-time, weekly and daily boards, a player's place by
// name, and each run's replay to download. One page, its script and its style, all served by
// the service itself: nothing is fetched from anywhere else, and every name is set as text.
#include <string>

namespace gyre::boards {

/// The page's HTML.
const std::string& board_page_html();
/// The page's script.
const std::string& board_page_script();
/// The page's style sheet.
const std::string& board_page_style();
/// The Content-Security-Policy the page is served under.
const std::string& page_security_policy();

} // namespace gyre::boards
