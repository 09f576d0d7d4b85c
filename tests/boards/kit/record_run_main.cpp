// Prints the replay of a board run for a ticket's seed, as the game's own recorder writes it:
// `gyre_boards_record_run SEED [STEERED]`, STEERED steps played by the autopilot before it
// lets go. The web build's tests submit it to a real service and watch it in the page.
#include "boards/kit/board_run.h"
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: gyre_boards_record_run SEED [STEERED]\n";
        return 2;
    }
    gyre::boards::kit::board_play play;
    try {
        play.seed = std::stoull(argv[1]);
        if (argc == 3) play.steered = std::stoull(argv[2]);
    } catch (const std::exception&) {
        std::cerr << "gyre_boards_record_run: SEED and STEERED are whole numbers\n";
        return 2;
    }
    const std::string replay = gyre::boards::kit::record_board_run(play);
    if (replay.empty()) {
        std::cerr << "gyre_boards_record_run: the run was not hit within its limit\n";
        return 1;
    }
    std::cout << replay;
    return std::cout.good() ? 0 : 1;
}
