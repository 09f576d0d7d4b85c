#pragma once
// The board page: the top 100 of the all-time, weekly and daily boards, a player's place by
// name, and each run's replay to download, or to watch in the game's web build when the
// service serves it. One page, its script and its style, all served by
// the service itself: nothing is fetched from anywhere else, and every name is set as text.
#include <string>

namespace gyre::boards {

/// The page's HTML; with `watch`, each run gets a link that watches it in the game's web
/// build at /play.
const std::string& board_page_html(bool watch);
/// The page's script.
const std::string& board_page_script();
/// The page's style sheet.
const std::string& board_page_style();
/// The page's icon, the game's own, as SVG.
const std::string& board_page_icon();
/// The Content-Security-Policy the page is served under.
const std::string& page_security_policy();

} // namespace gyre::boards
