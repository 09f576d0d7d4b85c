// Hot reload in a window: while an attack of a pack is practised, saving the pack's file
// practises the new version afresh; a save that breaks the file shows its errors and keeps the
// last good version; saving it fixed reloads again.
#include "e2e/support.h"
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace gyre::testing {
namespace {

void append(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::app) << text;
}

TEST(pack_reload_window, a_saved_pack_restarts_the_practice_and_a_broken_one_shows_its_errors) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("pack-reload");
    const auto file = dir / "training.gyre-pack";
    const std::string good = read_file(GYRE_EXAMPLE_PACKS "/training.gyre-pack");
    write_file(file, good);
    const std::string leaks =
        under_sanitizers() ? "env ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " : "";
    // Twenty seconds of ticks in all; the game says each reload on its error stream.
    const std::string command =
        leaks + "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " + program() +
        " --exit-after-steps 1200 --data-dir " + (dir / "data").string() + " --pack " +
        file.string() + " --only-attack train_rings 2>&1";
    FILE* game = ::popen(command.c_str(), "r");
    ASSERT_TRUE(game);
    // Until the game is watching the file, each save is a change it may not see: a comment is
    // added every half second until the first reload is said (at most twenty times).
    std::atomic<bool> reloaded{false};
    std::thread saver([&] {
        for (int i = 0; i < 20 && !reloaded; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (!reloaded) append(file, "# saved " + std::to_string(i) + "\n");
        }
    });
    std::vector<std::string> said; // "reloaded" or "refused", in order
    std::string output;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, game)) {
        const std::string line = buf;
        output += line;
        if (line.find("training.gyre-pack reloaded: practising train_rings again") !=
            std::string::npos) {
            said.push_back("reloaded");
            if (said.size() == 1) {
                reloaded = true;
                append(file, "[[attack]]\nname = \"broken\"\nmoments = [{ at = 0, do = "
                             "[\"explode\"] }]\n");
            }
        } else if (line.find("training.gyre-pack does not reload: ") != std::string::npos &&
                   line.find("unknown operation \"explode\"") != std::string::npos) {
            said.push_back("refused");
            write_file(file, good + "# fixed\n");
        }
    }
    reloaded = true;
    saver.join();
    const int status = ::pclose(game);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    const std::vector<std::string> want{"reloaded", "refused", "reloaded"};
    EXPECT_EQ(said, want) << output;
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace gyre::testing
