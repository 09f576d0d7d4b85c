#include "app/boards_link.h"
#include "settings/board_settings.h"
#include "settings/settings_file.h"
#include <iostream>
#ifndef __EMSCRIPTEN__
#include "net/boards_client.h"
#include "net/submit_command.h"
#endif

namespace gyre {

namespace {

// The boards as this launch has them: the settings file's, or on with the address given.
board_settings launch_boards(const std::filesystem::path& data_dir, const std::string& url_given,
                             std::ostream* lines) {
    settings_file file(data_dir);
    board_settings b = read_board_settings(file, lines);
    if (!url_given.empty()) {
        b.enabled = true;
        b.url = parse_service_address(url_given).value();
    }
    return b;
}

#ifndef __EMSCRIPTEN__
class client_link final : public boards_link {
  public:
    explicit client_link(net::client_options o) : client(std::move(o)) {}
    net::boards_client client;
};
#endif

} // namespace

#ifndef __EMSCRIPTEN__

std::unique_ptr<boards_link> open_boards(const std::optional<std::filesystem::path>& data_dir,
                                         const std::string& url_given, std::ostream& lines) {
    // The player's token and the outbox need a folder to be kept in.
    if (!data_dir) return nullptr;
    const board_settings b = launch_boards(*data_dir, url_given, &lines);
    net::client_options o;
    o.data_dir = *data_dir;
    o.lines = &lines;
    auto link = std::make_unique<client_link>(std::move(o));
    link->client.configure(b.enabled, b.url);
    return link;
}

int submit_board_run(const std::string& file, const std::optional<std::filesystem::path>& data_dir,
                     const std::string& url_given) {
    if (!data_dir) {
        std::cerr << "gyre: --submit needs a data folder for the player's files\n";
        return net::submit_not_sent;
    }
    const board_settings b = launch_boards(*data_dir, url_given, &std::cerr);
    if (!b.enabled || !b.url) {
        std::cerr << "gyre: the online boards are off: turn them on in the menu's Online boards, "
                     "or give --boards-url URL\n";
        return net::submit_not_sent;
    }
    net::submit_options o;
    o.data_dir = *data_dir;
    o.service = *b.url;
    return net::submit_replay_file(file, o, std::cout, std::cerr);
}

#else

std::unique_ptr<boards_link> open_boards(const std::optional<std::filesystem::path>&,
                                         const std::string&, std::ostream&) {
    return nullptr;
}

int submit_board_run(const std::string&, const std::optional<std::filesystem::path>&,
                     const std::string&) {
    std::cerr << "gyre: the web build has no online boards\n";
    return 3;
}

#endif

} // namespace gyre
