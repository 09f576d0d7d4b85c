#include "e2e/support.h"
#include <gtest/gtest.h>

namespace gyre::testing {
namespace {

TEST(headless, trace_shows_the_marker_steered_after_the_start_click) {
    const auto dir = temp_dir("steer");
    // The play button fades out over 51 steps, during which steering is locked.
    write_file(dir / "in.txt", "# start a run, then steer\n"
                               "2 click play_button\n"
                               "10 key left down   # locked: the button is still fading\n"
                               "20 key left up\n"
                               "60 key left down\n"
                               "90 key left up\n"
                               "100 key right down\n"
                               "105 key right up\n");
    const auto r = run_gyre("--headless --steps 120 --seed 3 --data-dir " + dir.string() +
                            " --input " + (dir / "in.txt").string() + " --trace " +
                            (dir / "t.jsonl").string() + " --only-attack att_basic_split");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto trace = read_trace(dir / "t.jsonl");
    ASSERT_EQ(trace.size(), 120u);
    auto angle = [&](int step) {
        return trace[static_cast<std::size_t>(step - 1)]["player"]["angle_offset"].num();
    };
    EXPECT_EQ(trace[0]["step"].num(), 1);
    EXPECT_DOUBLE_EQ(angle(30), 90);
    EXPECT_DOUBLE_EQ(angle(89), 120);
    EXPECT_DOUBLE_EQ(angle(99), 120);
    EXPECT_DOUBLE_EQ(angle(110), 115);
    EXPECT_EQ(trace[1]["timer0"].num(), 60); // the click started the clock
    EXPECT_EQ(trace[1]["phase"].num(), 1);
    for (const char* key :
         {"seconds", "hiscore", "cheatmode", "current_palette", "counts", "created", "sounds",
          "master_volume", "sphere", "attack", "attack_position", "attack_running", "can_attack"})
        EXPECT_TRUE(trace[0].has(key)) << key;
    EXPECT_EQ(trace[0]["counts"]["camera"].num(), 1);
    EXPECT_EQ(trace[0]["counts"]["hexagon_particle"].num(), 96);
}

TEST(headless, same_seed_and_input_give_the_same_trace) {
    const auto dir = temp_dir("repeat");
    write_file(dir / "in.txt", "2 click play_button\n70 key right down\n300 key right up\n");
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        // A fresh settings folder each: a record saved by the first run must not reach the second.
        const auto data = dir / ("data" + std::to_string(i));
        const auto file = dir / ("t" + std::to_string(i) + ".jsonl");
        const auto r = run_gyre("--headless --steps 600 --seed 99 --trace-entities --data-dir " +
                                data.string() + " --input " + (dir / "in.txt").string() +
                                " --trace " + file.string());
        ASSERT_EQ(r.status, 0) << r.output;
        traces[i] = read_file(file);
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_TRUE(traces[0] == traces[1]) << "the two traces differ";
}

} // namespace
} // namespace gyre::testing
