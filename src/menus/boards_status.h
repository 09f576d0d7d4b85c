#pragma once
// What the Online boards page says of the boards as they stand.
#include "menus/boards_port.h"
#include "menus/menu.h"

namespace gyre {

/// The Online boards page's account of `b`: whether they are on, the service, the name and
/// how the sending goes; without boards (null), that they need a data folder.
boards_page_info boards_status(boards_port* b);

} // namespace gyre
