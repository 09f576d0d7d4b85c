// Where the game keeps the player's files: the desktop's per-user folders, what the old
// doubled folder held brought over at the first start of a window, and nothing at all
// touched by a run without a window.
#include "e2e/support.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sys/stat.h>

namespace gyre::testing {
namespace {

namespace fs = std::filesystem;

// Invulnerable for ten seconds, then on its own until the first hit; the same every time.
const std::string deadly_run = "2 click play_button\n3 key c down\n4 key c up\n"
                               "600 key c down\n601 key c up\n";

// Every file and folder under `root` with what it holds and when it last changed: the same
// listing before and after a run means the run touched nothing there.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        out[e.path().lexically_relative(root).string()] =
            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
            (e.is_regular_file() ? read_file(e.path()) : "<folder>");
    }
    return out;
}

// A run's environment with `home` as its home and no XDG folder of the machine's.
std::string only_home(const fs::path& home) {
    return "env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME -u XDG_PICTURES_DIR HOME=" +
           home.string();
}

// The step in which the run of a trace ended (the sphere back in phase 0), or 0.
std::size_t end_of_run(const std::vector<json>& trace) {
    for (std::size_t i = 1; i < trace.size(); ++i)
        if (trace[i - 1]["phase"] > 0 && trace[i]["phase"] == 0)
            return trace[i]["step"].get<std::size_t>();
    return 0;
}

// The value of a key in a settings file's text, or "" without it.
std::string setting(const std::string& text, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("(^|\n)" + key + "\\s*=\\s*([^\n]*)"))) return "";
    return m[2];
}

std::size_t lines_in(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(user_files,
     runs_without_a_window_or_a_data_folder_keep_the_record_in_memory_and_touch_nothing) {
    const auto dir = temp_dir("untouched");
    // A player's home with a record, the sound off, and the old folder still unmoved.
    const auto home = dir / "home";
    fs::create_directories(home / ".local/share/gyre/gyre");
    write_file(home / ".local/share/gyre/gamedata.ini", "[general]\nhiscore=500\nsound=1\n");
    write_file(home / ".local/share/gyre/gyre/gamedata.ini", "[general]\nhiscore=600\n");
    fs::create_directories(home / ".local/state/gyre");
    write_file(home / ".local/state/gyre/history.csv",
               "time,score,phase,attack,seed,steps,invulnerable\n");
    const auto before = snapshot(home);

    // Where the run ends and what it scores, from a run with a folder of its own.
    write_file(dir / "run.txt", deadly_run);
    ASSERT_EQ(run_gyre("--headless --steps 4000 --seed 11 --input " + (dir / "run.txt").string() +
                       " --trace " + (dir / "t.jsonl").string() + " --data-dir " +
                       (dir / "with").string())
                  .status,
              0);
    const auto first = read_trace(dir / "t.jsonl");
    const std::size_t died = end_of_run(first);
    ASSERT_GT(died, 601u);
    const double score = first[died - 1]["seconds"].get<double>();
    ASSERT_GT(score, 0);
    // The same run, restarted with R a while after the hit.
    write_file(dir / "again.txt", deadly_run + std::to_string(died + 30) + " key r down\n" +
                                      std::to_string(died + 31) + " key r up\n");
    write_file(dir / "a_file", "");
    struct row {
        const char* what;
        std::string env;
        bool folder_gone; // the working folder deleted before the game starts
    };
    const row rows[] = {
        {"a home of the player's", only_home(home), false},
        {"no home", "env -u HOME -u XDG_DATA_HOME -u XDG_STATE_HOME", false},
        {"a home that cannot hold folders", "env XDG_DATA_HOME=" + (dir / "a_file" / "x").string(),
         false},
        {"no home and no working folder", "env -u HOME -u XDG_DATA_HOME -u XDG_STATE_HOME", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const auto here = dir / "here";
        fs::remove_all(here);
        fs::create_directories(here);
        const auto trace = dir / "t2.jsonl";
        const std::string leave = r.folder_gone ? " && rmdir " + here.string() : "";
        const auto out = run_command("cd " + here.string() + leave + " && " + r.env + " " +
                                     program() + " --headless --steps 4000 --seed 11 --input " +
                                     (dir / "again.txt").string() + " --trace " + trace.string());
        EXPECT_EQ(out.status, 0) << out.output;
        EXPECT_EQ(out.output, "") << "keeping nothing is what such a run does: nothing to say";
        const auto t = read_trace(trace);
        ASSERT_GT(t.size(), died + 31);
        EXPECT_EQ(t[0]["hiscore"].get<double>(), 0) << "the player's record was read";
        EXPECT_EQ(t[0]["master_volume"].get<double>(), 1) << "the player's sound choice was read";
        EXPECT_EQ(t[died - 1]["hiscore"].get<double>(), score);
        EXPECT_EQ(t[died + 31]["seconds"], 0) << "restarted";
        EXPECT_EQ(t[died + 31]["hiscore"].get<double>(), score) << "the record kept in memory";
        if (!r.folder_gone) {
            EXPECT_TRUE(fs::is_empty(here)) << "something was written into the working folder";
        }
    }
    // A screenshot's run keeps nothing either.
    const auto shot = run_command(only_home(home) + " " + program() + " --screenshot " +
                                  (dir / "shot.png").string() + " --steps 700 --seed 11 --input " +
                                  (dir / "again.txt").string() + " --size 320x180");
    EXPECT_EQ(shot.status, 0) << shot.output;
    EXPECT_EQ(shot.output, "");
    EXPECT_EQ(snapshot(home), before) << "a run without a window touched the player's files";
}

TEST(user_files, a_window_without_a_per_user_folder_says_once_that_it_keeps_nothing) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("window-no-folder");
    write_file(dir / "a_file", "");
    write_file(dir / "in.txt", "2 click play_button\n");
    const auto here = dir / "here";
    fs::create_directories(here);
    // Unsteered, the run ends ten seconds in with a record that cannot be saved.
    const auto out = run_in_window(
        "--exit-after-steps 700 --seed 8 --input " + (dir / "in.txt").string(),
        "env XDG_DATA_HOME=" + (dir / "a_file" / "x").string(), "1280x800x24", here.string());
    ASSERT_EQ(out.status, 0) << out.output;
    const std::string line = "gyre: cannot save settings, replays or history: no per-user folder "
                             "(cannot make " +
                             (dir / "a_file" / "x").string() +
                             ": Not a directory); playing on with the record and settings kept "
                             "in memory\n";
    EXPECT_NE(out.output.find(line), std::string::npos) << out.output;
    std::size_t ours = 0;
    for (std::size_t at = 0; (at = out.output.find("gyre: ", at)) != std::string::npos; ++at)
        ++ours;
    EXPECT_EQ(ours, 1u) << out.output;
    EXPECT_TRUE(fs::is_empty(here)) << "something was written into the working folder";
}

TEST(user_files, a_window_brings_the_old_folders_files_over_at_its_first_start) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("old-folder");
    const auto home = dir / "home";
    const auto data = home / ".local/share/gyre", old = data / "gyre",
               state = home / ".local/state/gyre";
    fs::create_directories(old / "replays");
    write_file(old / "gamedata.ini", "[general]\nhiscore=33\nsound=0\n[options]\nvolume=60\n");
    write_file(old / "replays" / "best.gyre-replay",
               "# gyre-replay 1\n# version 0.1.0\n# seed 3\n# run 2 2000\n# score 33\n# end\n");
    write_file(old / "history.csv", "time,score,phase,attack,seed,steps,invulnerable\n"
                                    "2025-03-14T21:07:55+01:00,33,4,att_flower_6,3,1998,0\n");
    write_file(dir / "in.txt", "2 click play_button\n");
    // A run that ends ten seconds in: below the record it brings over.
    const std::string args = "--exit-after-steps 700 --seed 8 --input " + (dir / "in.txt").string();
    const auto first = run_in_window(args, only_home(home));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("gyre: moved the files of " + old.string() + " to " +
                                data.string() + ", and history.csv to " + state.string() + "\n"),
              std::string::npos)
        << first.output;
    EXPECT_FALSE(fs::exists(old));
    const std::string ini = read_file(data / "gamedata.ini");
    EXPECT_EQ(setting(ini, "hiscore"), "33") << "a shorter run lowered the record brought over";
    EXPECT_EQ(setting(ini, "volume"), "60");
    EXPECT_NE(read_file(data / "replays" / "best.gyre-replay").find("# score 33\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(data / "replays" / "last.gyre-replay")) << "the run was kept";
    EXPECT_FALSE(fs::exists(data / "history.csv"));
    EXPECT_EQ(lines_in(read_file(state / "history.csv")), 3u)
        << "the line of columns, the old run and the window's";

    // Started again, there is nothing to bring over and nothing said of it.
    const auto second = run_in_window(args, only_home(home));
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("moved the files"), std::string::npos) << second.output;
    EXPECT_EQ(lines_in(read_file(state / "history.csv")), 4u);
}

} // namespace
} // namespace gyre::testing
