#pragma once
// The online boards as the program starts them: the client for a window run, and --submit.
// The web build has no boards.
#include "menus/boards_port.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace gyre {

/// The boards' client while the game runs, as the window sees it; it joins its threads when
/// it goes.
class boards_link : public boards_port {};

/// The boards' client over the data folder, set as the settings file's [boards] say, or on with
/// `url_given` (--boards-url) for this launch; nothing without a data folder or on the web.
/// Unreadable [boards] values are said on `lines`, as are the client's own problems.
std::unique_ptr<boards_link> open_boards(const std::optional<std::filesystem::path>& data_dir,
                                         const std::string& url_given, std::ostream& lines);

/// `gyre --submit FILE`: its exit status, with what happened said in one line.
int submit_board_run(const std::string& file, const std::optional<std::filesystem::path>& data_dir,
                     const std::string& url_given);

} // namespace gyre
