#pragma once
// `gyre --submit REPLAY`: a kept board run's replay sent to the service from the command line,
// the answer waited for and told.
#include "net/boards_client.h"
#include <filesystem>
#include <ostream>

namespace gyre::net {

/// The exit statuses of a submission.
enum submit_status : int {
    submit_accepted = 0,   ///< the run is on the board
    submit_rejected = 1,   ///< the service refused it; the reason was said
    submit_unreadable = 2, ///< the file is no replay the game can read
    submit_not_sent = 3,   ///< the service could not be reached, or the player's file read
};

/// What a submission needs.
struct submit_options {
    std::filesystem::path data_dir;                   ///< the player's files
    service_address service;                          ///< where to send it
    client_timing timing;                             ///< the requests' bounds
    transport_maker transports = make_http_transport; ///< how the service is reached
};

/// Sends a replay file: with the ticket its board lines name, or, naming none, with a Daily
/// ticket when it was played from the day's seed. Says the outcome in one line, on `out` when
/// accepted and on `err` otherwise; an outbox entry of the same ticket takes the decision too.
int submit_replay_file(const std::filesystem::path& file, const submit_options& o,
                       std::ostream& out, std::ostream& err);

} // namespace gyre::net
