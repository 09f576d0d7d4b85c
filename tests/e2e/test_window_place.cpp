// The window on a real X server under Xvfb, looked at and moved from outside with xdotool:
// its place restored within the screen, remembered once the player moves it, --windowed, and
// F12's screenshots.
#include "e2e/support.h"
#include "support/png_picture.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace gyre::testing {
namespace {

namespace fs = std::filesystem;

// The shell's command -v exits with 0 only when it finds the program. Tests skip themselves when
// this is false, so a machine without the tools reports no failure.
bool have_tools() {
    return have_xvfb() && std::system("command -v xdotool > /dev/null") == 0;
}

// Runs the game for `ticks` in a window under Xvfb on a 1280x800 screen, and `then` (shell
// lines, with $id the game's window) beside it; `env` comes before all of it. The output is the
// game's and the lines', together.
run_result with_window(const fs::path& dir, const std::string& args, std::uint64_t ticks,
                       const std::string& then, const std::string& env = "") {
    const fs::path script = dir / "beside.sh";
    // The game runs in the background so that the shell lines can act on its window meanwhile. The
    // final wait makes the script's exit status the game's own. The lines in `then` have to finish
    // before `ticks` run out, or the window they address is gone: 90 steps last about 1.5 seconds.
    write_file(script, program() + " --exit-after-steps " + std::to_string(ticks) + " " + args +
                           " &\ngame=$!\n"
                           // Bounded: a game that never shows its window ends the wait.
                           "id=$(timeout 30 xdotool search --sync --name '^Gyre$' | head -n 1)\n" +
                           then + "\nwait $game\n");
    // As run_gyre has it for a window: the graphics driver's own allocations are no leak of ours.
    const std::string leaks =
        under_sanitizers() ? " ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\"" : "";
    // `env` has to come first: when it starts with the env command, the assignments after it
    // become that command's arguments, and when it is empty the shell takes them itself. The -a
    // option picks a free display number, and the dummy driver means no sound device is needed.
    const std::string command =
        env + leaks + " SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' sh " +
        script.string();
    auto out = run_command(command);
    // One more try, and only when the X server itself did not start. A failure of the game is
    // returned as it is, so a flaky result is not hidden.
    if (out.status != 0 && out.output.find("Xvfb failed to start") != std::string::npos)
        out = run_command(command);
    return out;
}

// What xdotool's getwindowgeometry --shell says, the last time it said it.
std::map<std::string, int> geometry(const std::string& output) {
    std::map<std::string, int> g;
    // Each match takes the newline before its key but not the one after its value, so neighbouring
    // lines all match. The sign is optional because a window can lie left of or above the screen.
    static const std::regex line("(^|\n)(X|Y|WIDTH|HEIGHT)=(-?[0-9]+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it)
        g[(*it)[2]] = std::stoi((*it)[3]);
    // Without any geometry in the output the map is empty, and the callers' at() throws, which
    // fails the test.
    return g;
}

// The pause gives the window time to settle before it is measured. The script's shell fills in
// $id, not this program.
const std::string look = "sleep 0.5\nxdotool getwindowgeometry --shell $id";

TEST(window_e2e, the_window_opens_where_it_was_within_the_screen_and_writes_nothing_unmoved) {
    if (!have_tools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const auto dir = temp_dir("window-place");
    struct row {
        const char* what;
        std::string window; // the [window] section's keys
        int x, y, w, h;
        const char* warned; // a key named on stderr, or nullptr
    };
    // The expected places follow from the 1280x800 screen. Size is limited first, to between
    // 640x360 and the screen, then the place is pulled in: y=5000 with height 500 becomes 800 -
    // 500 = 300, and x=-3000 becomes 0. Without a place the window is centred: (800 - 720) / 2 =
    // 40, or 150 for a height of 500. An unreadable width falls back to 1280 while the height
    // beside it still counts.
    const row rows[] = {
        {"where it was", "width=800\nheight=500\nx=100\ny=50\n", 100, 50, 800, 500, nullptr},
        {"nothing kept: centred at its first size", "", 0, 40, 1280, 720, nullptr},
        {"larger than the screen, on a display that is gone",
         "width=5000\nheight=3000\nx=900\ny=700\ndisplay=3\n", 0, 0, 1280, 800, nullptr},
        {"below the least size", "width=200\nheight=100\nx=10\ny=10\n", 10, 10, 640, 360, nullptr},
        {"off the screen", "width=800\nheight=500\nx=-3000\ny=5000\n", 0, 300, 800, 500, nullptr},
        {"an unreadable width", "width=wide\nheight=500\n", 0, 150, 1280, 500, "width"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto data = dir / "data";
        // Each row starts from an empty folder, so nothing an earlier row left can decide where
        // this window opens.
        fs::remove_all(data);
        fs::create_directories(data);
        const std::string file = "[general]\nhiscore=3\n[window]\n" + r.window;
        write_file(data / "gamedata.ini", file);
        const auto shot = dir / "shot.png";
        const auto out = with_window(
            dir, "--seed 3 --data-dir " + data.string() + " --window-shot " + shot.string(), 90,
            look);
        ASSERT_EQ(out.status, 0) << out.output;
        const auto g = geometry(out.output);
        EXPECT_EQ(g.at("X"), r.x) << out.output;
        EXPECT_EQ(g.at("Y"), r.y) << out.output;
        EXPECT_EQ(g.at("WIDTH"), r.w) << out.output;
        EXPECT_EQ(g.at("HEIGHT"), r.h) << out.output;
        // The saved picture has to agree with the size the X server reports, so the game draws at
        // the size its window really has.
        const picture p = load_picture(shot);
        EXPECT_EQ(p.w(), r.w);
        EXPECT_EQ(p.h(), r.h);
        if (r.warned) {
            EXPECT_NE(out.output.find(std::string("[window] ") + r.warned + " = \""),
                      std::string::npos)
                << out.output;
        }
        // Compared byte for byte. The game writes its keys with spaces around the equals sign, as
        // the next test shows, so even a rewrite with equal values would be noticed.
        EXPECT_EQ(read_file(data / "gamedata.ini"), file) << "a window left where it opened";
    }
}

TEST(window_e2e, a_window_the_player_moved_opens_there_next_time) {
    if (!have_tools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const auto dir = temp_dir("window-moved");
    const auto data = dir / "data";
    const std::string args = "--seed 3 --data-dir " + data.string();
    const auto moved =
        with_window(dir, args, 150,
                    "sleep 0.5\nxdotool windowmove $id 200 150 windowsize $id 900 600\n" + look);
    ASSERT_EQ(moved.status, 0) << moved.output;
    // Checked before the file is read: if the resize never took effect, the test stops here
    // instead of blaming the saving.
    ASSERT_EQ(geometry(moved.output).at("WIDTH"), 900) << moved.output;
    const std::string ini = read_file(data / "gamedata.ini");
    for (const char* kept : {"width = 900", "height = 600", "x = 200", "y = 150"})
        EXPECT_NE(ini.find(kept), std::string::npos) << kept << " in\n" << ini;

    const auto shot = dir / "again.png";
    // The second start uses the same data folder and is not moved, so its place can only come from
    // what the first one saved.
    const auto again = with_window(dir, args + " --window-shot " + shot.string(), 90, look);
    ASSERT_EQ(again.status, 0) << again.output;
    const auto g = geometry(again.output);
    EXPECT_EQ(g.at("X"), 200);
    EXPECT_EQ(g.at("Y"), 150);
    EXPECT_EQ(load_picture(shot).w(), 900);
    EXPECT_EQ(load_picture(shot).h(), 600);
}

TEST(window_e2e, windowed_opens_a_window_whatever_the_fullscreen_option_says) {
    if (!have_tools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const auto dir = temp_dir("windowed");
    const std::string file = "[options]\nfullscreen=1\n[window]\nwidth=800\nheight=500\n";
    write_file(dir / "gamedata.ini", file);
    // The run without the option comes first and shows that fullscreen=1 does take the whole 1280
    // pixels; only then does a width of 800 prove anything about --windowed. Both runs share one
    // settings file, which must come out unchanged each time.
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed);
        const auto shot = dir / "shot.png";
        const auto out =
            with_window(dir,
                        std::string(windowed ? "--windowed " : "") + "--seed 3 --data-dir " +
                            dir.string() + " --window-shot " + shot.string(),
                        90, look);
        ASSERT_EQ(out.status, 0) << out.output;
        EXPECT_EQ(load_picture(shot).w(), windowed ? 800 : 1280);
        EXPECT_EQ(read_file(dir / "gamedata.ini"), file) << "--windowed is for this time only";
    }
    EXPECT_NE(run_gyre("--windowed --fullscreen").status, 0);
}

TEST(window_e2e, f12_saves_the_windows_picture_in_the_pictures_folder_or_the_data_folder) {
    if (!have_tools()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    const auto dir = temp_dir("f12");
    const auto home = dir / "home";
    fs::create_directories(home);
    struct row {
        const char* what;
        std::string env;
        fs::path folder;
    };
    const row rows[] = {
        {"the pictures folder", "XDG_PICTURES_DIR=" + (dir / "pics").string(),
         dir / "pics" / "gyre"},
        {"no pictures folder: the data folder", "", dir / "data" / "screenshots"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The window is resized first so that the picture's 960x540 cannot be mistaken for the
        // default size. It is then given the focus, because the key goes to the focused window.
        // The environment drops the machine's own folders before r.env adds the row's, so the
        // order of the two matters.
        const auto out = with_window(
            dir, "--seed 3 --data-dir " + (dir / "data").string(), 150,
            "sleep 0.5\nxdotool windowsize $id 960 540\nsleep 0.3\n"
            "xdotool windowfocus --sync $id key F12",
            "env -u XDG_PICTURES_DIR -u XDG_CONFIG_HOME HOME=" + home.string() + " " + r.env);
        ASSERT_EQ(out.status, 0) << out.output;
        // Listing a folder that does not exist would throw, so this stops the test with the game's
        // output instead.
        ASSERT_TRUE(fs::is_directory(r.folder)) << out.output;
        std::vector<fs::path> shots;
        for (const auto& e : fs::directory_iterator(r.folder)) shots.push_back(e.path());
        // Exactly one picture for one key press. The check also protects the uses of shots[0]
        // below.
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_TRUE(std::regex_match(shots[0].filename().string(),
                                     std::regex(R"(gyre-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.png)")))
            << shots[0];
        const picture p = load_picture(shots[0]);
        EXPECT_EQ(p.w(), 960);
        EXPECT_EQ(p.h(), 540);
    }
}

} // namespace
} // namespace gyre::testing
