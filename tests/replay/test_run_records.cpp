// What a run leaves behind: the facts of its end, its history line, its replays.
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "replay/archive.h"
#include "replay/run_tracker.h"
#include "settings/keys.h"
#include "settings/settings_file.h"
#include "support/clicks.h"
#include "support/fixture.h"
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;
using testing::click_on;
using testing::game;
using testing::hazard_on_marker;
using testing::pressing;

// A game watched step by step, with the record stored before its launch.
struct watched : ::testing::Test {
    // The world is left unstarted here because SetUp must put a record into its storage first; the
    // tests reach its parts through g.w.
    game g{std::nullopt, false};
    run_tracker runs;
    std::vector<run_facts> ended;

    // The order matters: the record of 8 has to be in storage before the world starts, so that a
    // run's facts report 8 as record_before, and the tracker is told of the world before the first
    // step is taken.
    void SetUp() override {
        g.storage.values[std::string(settings_section) + "/" + hiscore_key] = 8;
        g.w.start();
        runs.world_began(g.w);
    }
    // Takes the steps one at a time because the tracker has to be asked after each of them; one
    // call for n steps would hide an end in the middle. The same input is given to every step, so
    // a press or a click is passed with n = 1.
    void run(int n, const input_frame& in = {}) {
        for (int i = 0; i < n; ++i) {
            g.run(1, in);
            if (auto f = runs.after_step(g.w)) ended.push_back(*f);
        }
    }
    // The start click, the play button's fade, and a quiet director.
    void start() {
        // This empty step is step 1, which puts the click on step 2; the tests rely on that when
        // they expect first_step to be 2.
        run(1);
        run(1, click_on(g.w, kind_id::play_button));
        // With can_attack at 1 << 20 = 1048576 the director begins no attack of its own in these
        // short tests, so an attack in the facts is one the test started by name.
        g.w.first<evilsphere>()->can_attack = 1 << 20;
        run(55);
    }
    // The hazard is only placed here; it is the step after it that lets the hit happen and the
    // tracker report the end.
    void hit() {
        hazard_on_marker(g.w);
        run(1);
    }
};

TEST_F(watched, a_run_ends_with_its_steps_score_phase_attack_and_c_mode) {
    start();
    EXPECT_TRUE(runs.running());
    EXPECT_EQ(runs.current().first_step, 2u);
    // The mode is off again by the time of the hit, yet the facts must still say invulnerable: it
    // is enough that the mode was on at some moment of the run.
    run(1, pressing(key::c)); // on, and off again a little later
    run(10);
    run(1, pressing(key::c));
    // Setting the clock saves playing 20 seconds. The six steps from here to the hit add far less
    // than a second, so the score is still the whole number 20.
    g.w.first<camera>()->seconds = 20; // the phase climbs to 3 in the next steps
    run(3);
    g.w.first<evilsphere>()->start_by_name("att_flower_6");
    run(2);
    hit();
    ASSERT_EQ(ended.size(), 1u);
    const run_facts& f = ended[0];
    EXPECT_EQ(f.first_step, 2u);
    // start() takes 2 + 55 = 57 steps and the test 18 more, so the run ends on step 75, and
    // steps() is the difference 75 - 2 = 73, not a count that includes both ends.
    EXPECT_EQ(f.last_step, g.w.step_number());
    EXPECT_EQ(f.steps(), g.w.step_number() - 2);
    EXPECT_EQ(f.score, 20);
    EXPECT_EQ(f.phase, 3);
    EXPECT_EQ(f.attack, "att_flower_6");
    EXPECT_TRUE(f.invulnerable);
    // This is the record as it stood before the run, the 8 from SetUp, and not the 20 just
    // reached; set_record() compares the score with it.
    EXPECT_EQ(f.record_before, 8);
    EXPECT_TRUE(f.set_record());
    EXPECT_FALSE(runs.running());
}

TEST_F(watched, a_run_without_c_below_the_record_and_a_run_left_by_r) {
    start();
    g.w.first<camera>()->seconds = 8; // level with the record: it does not beat it
    run(1);
    hit();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].invulnerable);
    EXPECT_FALSE(ended[0].set_record());
    EXPECT_EQ(ended[0].phase, 2) << "8 seconds passed the first rise";
    EXPECT_EQ(ended[0].attack, "") << "no attack of the run had begun";

    // A restart in the middle of a run ends nothing.
    start();
    // Holding r for one step leaves the run, and the 30 steps after it give a late report the
    // chance to show up. The count stays at 1, the run ended by the hit above, and the tracker no
    // longer sees a run.
    run(1, testing::game::holding({key::r}));
    run(30);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_FALSE(runs.running());
}

TEST(history, a_file_from_before_packs_reads_as_the_built_in_games_runs_and_takes_new_ones) {
    const std::string text = std::string(history_columns_before_packs) +
                             "\n"
                             "t1,12,2,att_basic_split,9,800,0\n"
                             "t2,30,3,train_walls,9,1900,0,training\n"
                             "t3,4,1,att_flower_1,9,300,0,\n"
                             // A pack is named by its short name, which holds no line end.
                             "t4,4,1,att_flower_1,9,300,0,gyre\r\r\n"
                             "t5,4,1,att_flower_1,9,300,0,My Pack\n";
    // Only the first two runs survive. The line with seven fields gets the pack gyre, while an
    // eighth field that is there but empty is an error, not a default. In t4 just one carriage
    // return belongs to the line end; the other stays in the name and spoils it.
    const auto h = parse_history(text);
    ASSERT_EQ(h.runs.size(), 2u);
    EXPECT_EQ(h.runs[0].pack, "gyre");
    EXPECT_EQ(h.runs[1].pack, "training");
    EXPECT_EQ(h.skipped, (std::vector<std::string>{
                             "history line 4: the pack is missing",
                             "history line 5: the pack is not a pack's short name",
                             "history line 6: the pack is not a pack's short name",
                         }));
}

TEST(history, an_entry_is_one_line_of_eight_fields) {
    // The seed is 2^64 - 1, the largest a 64-bit field holds, so a reader going through a signed
    // or floating type would fail the round trip. The flag is written as 1.
    const history_entry e{"2025-03-14T21:07:55+01:00", 44,   4,    "att_flower_6",
                          18446744073709551615u,       2671, true, "training"};
    EXPECT_EQ(history_line(e),
              "2025-03-14T21:07:55+01:00,44,4,att_flower_6,18446744073709551615,2671,1,training");
    const auto back = parse_history(std::string(history_columns) + "\n" + history_line(e) + "\n");
    ASSERT_EQ(back.runs.size(), 1u);
    EXPECT_EQ(back.runs[0], e);
    EXPECT_TRUE(back.skipped.empty());
    // Whatever a field held when it was read is written back so that it reads the same.
    const history_entry odd{"t\r1", 0, 0, "a\rb", 0, 0, false};
    // This text has no line of columns, so the first line is read as a run. Only the carriage
    // return before the line end is dropped; those inside the time and the attack come back
    // unchanged.
    const auto again = parse_history(history_line(odd) + "\r\n");
    ASSERT_EQ(again.runs.size(), 1u);
    EXPECT_EQ(again.runs[0], odd);
}

TEST(history, lines_that_cannot_be_read_are_left_out_and_named) {
    const std::string text = "time,score,phase,attack,seed,steps,invulnerable\n"
                             "t1,5,1,att_basic_split,9,300,0\r\n"
                             "t2,5,1,,9,300\n"
                             "t3,five,1,,9,300,0\n"
                             "t4,5,1,,-9,300,0\n"
                             "t5,5,1,,9,300,2\n"
                             ",5,1,,9,300,0\n"
                             "\n"
                             "t6,99999999999,1,,9,300,0\n"
                             "t7,6,2,,10,400,1"; // the last line without its end still counts
    const auto h = parse_history(text);
    ASSERT_EQ(h.runs.size(), 2u);
    EXPECT_EQ(h.runs[0].time, "t1");
    EXPECT_EQ(h.runs[0].attack, "att_basic_split");
    EXPECT_EQ(h.runs[1].time, "t7");
    EXPECT_EQ(h.skipped, (std::vector<std::string>{
                             "history line 3: expected 7 or 8 fields, not 6",
                             "history line 4: the score is not a whole number",
                             "history line 5: the seed is not a whole number",
                             "history line 6: invulnerable is 0 or 1",
                             "history line 7: the time is missing",
                             "history line 9: the score is not a whole number",
                         }));
}

TEST(history, the_summary_counts_every_run_and_looks_at_the_last_ten_and_fifty) {
    struct row {
        int runs;
        double average;
        std::size_t bars;
        int first_bar;
    };
    // Scores 1, 2, 3, ... n, each run 60 steps longer than its score in seconds.
    const row rows[] = {
        {0, 0, 0, 0}, {3, 2, 3, 1}, {10, 5.5, 10, 1}, {12, 7.5, 12, 1}, {60, 55.5, 50, 11}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.runs);
        std::vector<history_entry> runs;
        for (int i = 1; i <= r.runs; ++i)
            runs.push_back({"t", i, 1, "", 1, static_cast<std::uint64_t>(60 * i + 7), false});
        // For 12 runs the last ten scores are 3 to 12, average 7.5; for 60 they are 51 to 60,
        // average 55.5, and the fifty bars begin at 11. No runs at all must give an average of 0,
        // not a division by zero.
        const history_summary s = summarise(runs);
        EXPECT_EQ(s.runs, static_cast<std::size_t>(r.runs));
        EXPECT_EQ(s.best, r.runs);
        EXPECT_DOUBLE_EQ(s.average_last_ten, r.average);
        ASSERT_EQ(s.last_fifty.size(), r.bars);
        if (r.bars) {
            EXPECT_EQ(s.last_fifty.front(), r.first_bar);
            EXPECT_EQ(s.last_fifty.back(), r.runs);
        }
        // Every run counts here, not just the last fifty. Run i has 60i + 7 steps, which sums to
        // 30n(n + 1) + 7n: for three runs 67 + 127 + 187 = 381.
        EXPECT_EQ(s.steps_played,
                  static_cast<std::uint64_t>(30 * r.runs * (r.runs + 1) + 7 * r.runs));
    }
}

TEST(history, times_are_local_with_their_offset) {
    const char* before = std::getenv("TZ");
    // The value is copied because setenv may invalidate what getenv returned. The pointer is later
    // tested only for null, which tells an unset TZ from an empty one.
    const std::string kept = before ? before : "";
    struct row {
        const char* tz;
        std::time_t t;
        const char* want;
    };
    // The sign in a TZ string is the reverse of the one in the printed offset: <-03>3 lies three
    // hours behind UTC, so second 0 falls on the evening before.
    const row rows[] = {{"UTC0", 0, "1970-01-01T00:00:00+00:00"},
                        {"<-03>3", 0, "1969-12-31T21:00:00-03:00"},
                        {"<+0530>-5:30", 1700000000, "2023-11-15T03:43:20+05:30"}};
    for (const row& r : rows) {
        ::setenv("TZ", r.tz, 1);
        ::tzset();
        EXPECT_EQ(iso_local_time(r.t), r.want) << r.tz;
    }
    if (before)
        ::setenv("TZ", kept.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// A scratch data folder of its own for each test.
struct data_folder : ::testing::Test {
    fs::path dir;
    // The process id keeps test programs running side by side apart, and the counter does so for
    // the tests within one. The folder is cleared but not created, so a test that needs it to
    // exist makes it itself.
    void SetUp() override {
        static int made = 0;
        dir = fs::temp_directory_path() /
              ("gyre-records-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string text(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(data_folder, history_lines_are_added_after_one_line_of_columns) {
    const history_entry a{"t1", 3, 1, "att_basic_split", 5, 200, false};
    const history_entry b{"t2", 40, 4, "att_galaxy_3", 6, 2460, true};
    // The folder does not exist yet, so the first call has to create it as well as the file. The
    // second finds the file and adds its line without repeating the columns.
    ASSERT_TRUE(append_history(dir, a));
    ASSERT_TRUE(append_history(dir, b));
    EXPECT_EQ(text(dir / history_file_name), std::string(history_columns) + "\n" + history_line(a) +
                                                 "\n" + history_line(b) + "\n");
    const auto read = read_history(dir);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->runs, (std::vector<history_entry>{a, b}));
    // No file is an empty history; a folder where the file should be is not.
    EXPECT_TRUE(read_history(dir / "nothing")->runs.empty());
    fs::create_directories(dir / "odd" / history_file_name);
    EXPECT_FALSE(read_history(dir / "odd"));
    EXPECT_FALSE(append_history(dir / "odd", a));
}

// An ended run as the recorder hands it over.
ended_run run_of(int score, double record_before) {
    ended_run r;
    r.facts.first_step = 10;
    r.facts.last_step = 10 + 60 * static_cast<std::uint64_t>(score) + 5;
    r.facts.score = score;
    r.facts.phase = 2;
    r.facts.attack = "att_basic_split";
    r.facts.record_before = record_before;
    r.seed = 77;
    r.recording.version = "test";
    r.recording.seed = 77;
    r.recording.run_first = r.facts.first_step;
    r.recording.run_last = r.facts.last_step;
    r.recording.score = score;
    return r;
}

TEST_F(data_folder, every_run_is_the_last_replay_and_a_record_run_the_best_too) {
    std::ostringstream warnings;
    play_archive archive(dir, nullptr, warnings);
    const fs::path last = dir / replays_folder / last_replay_name, best = best_replay_path(dir);

    // The last argument is the record stored at the moment of keeping, which may differ from the
    // run's own record_before. Here 12 beats both tens, so the run becomes the best replay too;
    // further down, 20 beats 12 but not the stored 30, and the best stays.
    archive.keep(run_of(12, 10), 0, 10);
    EXPECT_EQ(parse_replay(text(last))->score, 12);
    EXPECT_EQ(parse_replay(text(best))->score, 12);
    archive.keep(run_of(5, 12), 0, 12);
    EXPECT_EQ(parse_replay(text(last))->score, 5);
    EXPECT_EQ(parse_replay(text(best))->score, 12) << "a run below the record";
    // Another copy of the game stored a higher record meanwhile.
    archive.keep(run_of(20, 12), 0, 30);
    EXPECT_EQ(parse_replay(text(best))->score, 12);
    EXPECT_EQ(warnings.str(), "");
    EXPECT_EQ(read_history(dir)->runs.size(), 3u);
    EXPECT_EQ(read_history(dir)->runs[1], play_archive::entry_of(run_of(5, 12), 0));
    // Only the replays themselves lie in their folder: no temporary file is left.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / replays_folder))
        names.push_back(e.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{best_replay_name, last_replay_name}));
}

TEST_F(data_folder, a_folder_that_cannot_be_written_costs_one_warning_and_nothing_else) {
    fs::create_directories(dir);
    // A plain file with the folder's name makes every replay write fail, while the history, which
    // lies directly in dir, can still be written.
    std::ofstream(dir / replays_folder) << "a file where the folder should be";
    std::ostringstream warnings;
    play_archive archive(dir, nullptr, warnings);
    archive.keep(run_of(12, 10), 0, 10);
    archive.keep(run_of(15, 12), 0, 12);
    const std::string said = warnings.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(replays_folder), std::string::npos) << said;
    EXPECT_EQ(read_history(dir)->runs.size(), 2u) << "the history is kept all the same";
}

TEST_F(data_folder, without_a_data_folder_nothing_is_kept_and_one_line_says_why) {
    // The settings kept in memory and the runs kept nowhere share the session's one line,
    // whichever loses something first.
    for (const bool settings_first : {true, false}) {
        SCOPED_TRACE(settings_first ? "the settings first" : "the run first");
        std::ostringstream said, warnings;
        // The notice is shared by both objects, and that is how it can speak once for the two of
        // them: each order of losses below must give the same single line.
        auto notice = std::make_shared<no_folder_notice>("no per-user folder (no home)",
                                                         "settings, replays or history", said);
        memory_settings settings(notice);
        play_archive archive(std::nullopt, notice, warnings);
        if (settings_first) {
            EXPECT_FALSE(settings.write(settings_section, hiscore_key, 12));
        }
        archive.keep(run_of(12, 10), 0, 10);
        archive.keep(run_of(15, 12), 0, 12);
        // The write returns false because nothing reaches a disk, yet the value is kept, so the
        // read below gives 15.
        EXPECT_FALSE(settings.write(settings_section, hiscore_key, 15));
        EXPECT_EQ(said.str(), "gyre: cannot save settings, replays or history: no per-user "
                              "folder (no home); playing on with the record and settings kept "
                              "in memory\n");
        EXPECT_EQ(warnings.str(), "");
        EXPECT_EQ(settings.read(settings_section, hiscore_key), 15) << "kept in memory";
    }
}

} // namespace
} // namespace gyre
