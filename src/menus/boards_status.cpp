/*
 * Turns one glance at the boards port into what the Online boards page shows; a null port sets the
 * status alone and leaves the other fields at their defaults.
 */
#include "menus/boards_status.h"
#include <string>

namespace gyre {

boards_page_info boards_status(boards_port* b) {
    boards_page_info info;
    if (!b) {
        info.status = "The online boards need a data folder";
        return info;
    }
    const boards_glance g = b->glance();
    info.available = true;
    info.on = g.enabled;
    info.service = g.service;
    info.name = b->name();
    const std::string waiting =
        g.pending == 0 ? ""
                       : " \u00b7 " + std::to_string(g.pending) +
                             (g.pending == 1 ? " run waits" : " runs wait") + " to be sent";
    // The first match wins: off outranks a problem, and a problem outranks a server marked
    // reachable.
    info.status = !g.enabled           ? "Off: nothing is sent"
                  : !g.problem.empty() ? "Cannot reach the server" + waiting
                  : g.reachable        ? "Connected" + waiting
                                       : "Connecting" + waiting;
    return info;
}

} // namespace gyre
