// Bringing the files of the old doubled folder over: nothing lost, no record lowered, the
// newer file never overwritten, and a second start finding nothing to do.
#include "replay/archive.h"
#include "replay/history.h"
#include "replay/old_folder.h"
#include "replay/replay.h"
#include "settings/settings_text.h"
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A replay file's text recording this score.
std::string replay_scoring(int score, std::uint64_t seed) {
    replay r;
    r.version = "0.1.0";
    r.seed = seed;
    r.run_first = 2;
    r.run_last = 60 * static_cast<std::uint64_t>(score) + 2;
    r.score = score;
    return replay_text(r);
}

int score_in(const fs::path& p) {
    const auto r = parse_replay(text_of(p));
    return r ? r->score : -1;
}

// Every file under a folder with what it holds, to see that nothing changed.
std::map<std::string, std::string> listing(const fs::path& root) {
    std::map<std::string, std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        out[e.path().lexically_relative(root).string()] =
            e.is_regular_file() ? text_of(e.path()) : "<folder>";
    return out;
}

// One history line of a run that ended at `time` with `score`.
std::string run_line(const char* time, int score) {
    return std::string(time) + "," + std::to_string(score) + ",2,att_flower_1,7,900,0";
}

// A scratch home: the old folder inside the new data folder, as SDL made it, and the state
// folder apart.
struct old_folder : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("gyre-old-folder-" + std::to_string(::getpid()));
    fs::path data = root / "share" / "gyre";
    fs::path old = data / "gyre";
    fs::path state = root / "state" / "gyre";

    void SetUp() override { fs::remove_all(root); }
    void TearDown() override {
        std::error_code ec;
        // A read-only folder's files cannot be removed until it is writable again.
        if (fs::exists(root))
            for (const auto& e : fs::recursive_directory_iterator(root, ec))
                if (e.is_directory()) fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::permissions(root, fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }

    // A folder as a version left it: its settings, its history, its two replays and a sound
    // of the player's, all last changed `age` ago.
    static void fill(const fs::path& folder, const fs::path& history_folder, const char* ini,
                     const std::vector<std::string>& history, int last_score, int best_score,
                     const std::string& sound, std::chrono::hours age) {
        put(folder / "gamedata.ini", ini);
        std::string h = std::string(history_columns) + "\n";
        for (const auto& l : history) h += l + "\n";
        put(history_folder / "history.csv", h);
        put(folder / "replays" / "last.gyre-replay", replay_scoring(last_score, 1));
        put(folder / "replays" / "best.gyre-replay", replay_scoring(best_score, 2));
        if (!sound.empty()) put(folder / "sounds" / "kick.wav", sound);
        const auto when = fs::file_time_type::clock::now() - age;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) fs::last_write_time(e.path(), when);
        fs::last_write_time(history_folder / "history.csv", when);
    }

    static std::string value(const fs::path& ini, const char* section, const char* key) {
        return settings_text(text_of(ini)).value(section, key).value_or("<none>");
    }
};

TEST_F(old_folder, its_files_come_over_merged_and_the_higher_record_wins) {
    const auto early = run_line("2025-03-14T21:07:55+01:00", 5);
    const auto middle = run_line("2025-03-14T20:30:00-01:00", 9); // 21:30 in UTC
    const auto late = run_line("2025-03-15T08:00:00+00:00", 20);
    struct side {
        const char* ini = nullptr; // nullptr: this folder does not exist
        std::vector<std::string> history;
        int last = 0, best = 0;
        const char* sound = "";
        int hours_old = 0;
    };
    struct row {
        const char* what;
        side old_side, new_side;
        double record;            // the record after the move
        const char* volume;       // [options] volume after: the newer file's
        const char* only_old_key; // a key only the old file had, kept
        int last_score;           // the last replay of the newer folder
        std::vector<std::string> history;
        std::vector<std::string> old_keeps; // what stays in the old folder
    };
    const row rows[] = {
        {"the old folder only",
         {"[general]\nhiscore=30\nsound=1\n[options]\nvolume=40\n",
          {early, middle},
          7,
          30,
          "old kick",
          5},
         {},
         30,
         "40",
         "1",
         7,
         {early, middle},
         {}},
        {"the new folder only",
         {},
         {"[general]\nhiscore=12\n[options]\nvolume=70\n", {late}, 3, 12, "", 1},
         12,
         "70",
         "<none>",
         3,
         {late},
         {}},
        {"both, the old record higher, the new file newer",
         {"[general]\nhiscore=50\nsound=1\n[options]\nvolume=40\n",
          {early, middle},
          7,
          50,
          "old kick",
          5},
         {"[general]\nhiscore=30\n[options]\nvolume=70\n", {middle, late}, 3, 30, "", 1},
         50,
         "70",
         "1",
         3,
         {early, middle, late},
         {"replays/best.gyre-replay", "replays/last.gyre-replay"}},
        {"both, the new record higher, the old file newer",
         {"[general]\nhiscore=20\nsound=1\n[options]\nvolume=40\n", {late}, 7, 20, "old kick", 1},
         {"[general]\nhiscore=45\n[options]\nvolume=70\n", {early}, 3, 45, "", 5},
         45,
         "40",
         "1",
         7,
         {early, late},
         {"replays/best.gyre-replay", "replays/last.gyre-replay"}},
        {"both, a record that is no number loses to any",
         {"[general]\nhiscore=12\n", {}, 7, 12, "", 5},
         {"[general]\nhiscore=lots\n", {}, 3, 10, "", 1},
         12,
         "<none>",
         "<none>",
         3,
         {},
         {"replays/best.gyre-replay", "replays/last.gyre-replay"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        const auto aged = [](const side& s) { return std::chrono::hours(s.hours_old); };
        // The new folder first: the old one lies inside it, with ages of its own.
        if (r.new_side.ini)
            fill(data, state, r.new_side.ini, r.new_side.history, r.new_side.last, r.new_side.best,
                 r.new_side.sound, aged(r.new_side));
        if (r.old_side.ini)
            fill(old, old, r.old_side.ini, r.old_side.history, r.old_side.last, r.old_side.best,
                 r.old_side.sound, aged(r.old_side));
        const auto report = move_old_folder(old, data, state);
        EXPECT_EQ(report.moved, r.old_side.ini != nullptr);
        EXPECT_EQ(report.lines.empty(), r.old_side.ini == nullptr);

        EXPECT_EQ(value(data / "gamedata.ini", "general", "hiscore"),
                  std::to_string(static_cast<int>(r.record)));
        EXPECT_EQ(value(data / "gamedata.ini", "options", "volume"), r.volume);
        EXPECT_EQ(value(data / "gamedata.ini", "general", "sound"), r.only_old_key);
        EXPECT_EQ(score_in(data / "replays" / "best.gyre-replay"), static_cast<int>(r.record))
            << "the record run's replay goes with the record";
        EXPECT_EQ(score_in(data / "replays" / "last.gyre-replay"), r.last_score);
        const auto history = parse_history(text_of(state / "history.csv"));
        std::vector<std::string> lines;
        for (const auto& e : history.runs) lines.push_back(history_line(e));
        // The runs as the history writes them today: a line of the old seven fields is the
        // built-in game's.
        std::vector<std::string> want;
        for (const auto& l : r.history)
            for (const auto& e : parse_history(l).runs) want.push_back(history_line(e));
        ASSERT_EQ(want.size(), r.history.size());
        EXPECT_EQ(lines, want) << "each run once, in the order they ended";
        EXPECT_TRUE(history.skipped.empty());
        if (r.old_side.sound[0] != '\0') {
            EXPECT_EQ(text_of(data / "sounds" / "kick.wav"), r.old_side.sound);
        }
        EXPECT_FALSE(fs::exists(data / "history.csv")) << "the history lives apart";

        // What the old folder keeps: the copies that lost, and nothing else.
        std::vector<std::string> kept;
        for (const auto& [name, text] : listing(old))
            if (text != "<folder>") kept.push_back(name);
        EXPECT_EQ(kept, r.old_keeps);
        if (r.old_keeps.empty()) {
            EXPECT_FALSE(fs::exists(old)) << "an emptied old folder goes";
        } else {
            ASSERT_EQ(report.lines.size(), 2u);
            EXPECT_NE(report.lines[1].find("keeps the older or lower copies of"),
                      std::string::npos);
            // Neither of two replays is lost: the other stands in the old folder.
            EXPECT_EQ(score_in(old / "replays" / "best.gyre-replay"),
                      std::min(r.old_side.best, r.new_side.best));
        }

        // Started again, there is nothing left to bring and nothing to say.
        const auto before = listing(root);
        const auto again = move_old_folder(old, data, state);
        EXPECT_FALSE(again.moved);
        EXPECT_TRUE(again.lines.empty()) << again.lines.front();
        EXPECT_EQ(listing(root), before);
    }
}

TEST_F(old_folder, a_settings_file_that_is_a_link_stays_a_link_to_the_same_file) {
    const fs::path dotfiles = root / "dotfiles";
    put(dotfiles / "gyre.ini", "[general]\nhiscore=17\n");
    fs::create_directories(old);
    fs::create_symlink("../../../dotfiles/gyre.ini", old / "gamedata.ini");
    ASSERT_EQ(text_of(old / "gamedata.ini"), "[general]\nhiscore=17\n");
    const auto report = move_old_folder(old, data, state);
    EXPECT_TRUE(report.moved);
    ASSERT_TRUE(fs::is_symlink(data / "gamedata.ini"));
    EXPECT_TRUE(fs::equivalent(data / "gamedata.ini", dotfiles / "gyre.ini"));
    EXPECT_FALSE(fs::exists(old));
}

TEST_F(old_folder, a_read_only_old_folder_is_copied_and_left_as_it_was) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders all the same";
    fill(data, state, "[general]\nhiscore=44\n[options]\nvolume=70\n", {}, 3, 44, "",
         std::chrono::hours(1));
    fill(old, old, "[general]\nhiscore=30\n", {run_line("2025-03-14T21:07:55+01:00", 5)}, 7, 30,
         "old kick", std::chrono::hours(5));
    for (const auto& e : fs::recursive_directory_iterator(old))
        fs::permissions(e.path(), fs::perms::owner_write | fs::perms::group_write,
                        fs::perm_options::remove);
    fs::permissions(old, fs::perms::owner_write, fs::perm_options::remove);
    const auto as_it_was = listing(old);

    const auto report = move_old_folder(old, data, state);
    EXPECT_TRUE(report.moved);
    EXPECT_EQ(listing(old), as_it_was);
    EXPECT_EQ(value(data / "gamedata.ini", "general", "hiscore"), "44");
    EXPECT_EQ(value(data / "gamedata.ini", "options", "volume"), "70");
    EXPECT_EQ(text_of(data / "sounds" / "kick.wav"), "old kick");
    EXPECT_EQ(parse_history(text_of(state / "history.csv")).runs.size(), 1u);
    EXPECT_EQ(score_in(data / "replays" / "best.gyre-replay"), 44);
    bool said = false;
    for (const auto& l : report.lines)
        said = said || l.find("cannot be changed (Permission denied)") != std::string::npos;
    EXPECT_TRUE(said);

    const auto before = listing(root);
    const auto again = move_old_folder(old, data, state);
    EXPECT_FALSE(again.moved);
    EXPECT_TRUE(again.lines.empty());
    EXPECT_EQ(listing(root), before);
}

TEST(history_times, an_end_time_reads_as_seconds_since_1970_in_utc) {
    struct row {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    const row rows[] = {
        {"1970-01-01T00:00:00+00:00", 0},
        {"1970-01-01T01:00:00+01:00", 0},
        {"2000-03-01T00:00:00+00:00", 951868800}, // past a leap day of a year of 400
        {"2025-03-14T21:07:55+01:00", 1741982875},
        {"2025-03-14T19:07:55-01:00", 1741982875},
        {"2025-03-14 21:07:55+01:00", std::nullopt},
        {"2025-13-14T21:07:55+01:00", std::nullopt},
        {"2025-03-14T21:07:55+0100", std::nullopt},
        {"?", std::nullopt},
    };
    for (const row& r : rows) EXPECT_EQ(utc_seconds(r.text), r.seconds) << r.text;
}

} // namespace
} // namespace gyre
