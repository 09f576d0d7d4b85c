// The Packs page in a window: a new pack found in the data folder's packs/ is checked beside
// the game, then chosen, and its run is kept under its own id, with its record apart.
#include "e2e/support.h"
#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>

namespace gyre::testing {
namespace {

TEST(packs_window, a_new_pack_is_checked_then_played_and_its_run_kept_under_its_id) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = temp_dir("packs-window");
    const auto data = dir / "data";
    std::filesystem::create_directories(data / "packs");
    write_file(data / "packs" / "training.gyre-pack",
               read_file(GYRE_EXAMPLE_PACKS "/training.gyre-pack"));
    write_file(data / "packs" / "a_broken.gyre-pack", "[pack]\nid = \"broken\"\n");
    // The page, the third row (the built-in game and the broken pack stand above), its check;
    // then Return every two seconds: refused while the check runs, then the pack plays, its
    // title's start key begins a run, and the marker left alone is hit.
    std::string script = "30 key k down\n31 key k up\n";
    for (int i = 0; i < 2; ++i)
        script += std::to_string(40 + 4 * i) + " key down down\n" + std::to_string(42 + 4 * i) +
                  " key down up\n";
    script += "60 key return down\n62 key return up\n";
    for (int t = 180; t < 2000; t += 120)
        script +=
            std::to_string(t) + " key return down\n" + std::to_string(t + 2) + " key return up\n";
    write_file(dir / "script.txt", script);
    const auto r = run_in_window("--seed 5 --exit-after-steps 2400 --data-dir " + data.string() +
                                 " --input " + (dir / "script.txt").string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(read_file(data / "packs" / "verdicts").find(" passed"), std::string::npos)
        << "the check's verdict is kept";
    const std::string history = read_file(data / "history.csv");
    EXPECT_NE(history.find(",training\n"), std::string::npos) << history;
    const std::string settings = read_file(data / "gamedata.ini");
    EXPECT_NE(settings.find("[records]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("training = "), std::string::npos) << settings;
    std::filesystem::remove_all(dir);
}

TEST(packs_window, the_practice_page_practises_the_attack_chosen) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // An attack past the first whose field hits a marker left alone, so the run ends.
    const auto table = run_gyre("--analyse-attacks");
    ASSERT_EQ(table.status, 0) << table.output;
    std::istringstream rows(table.output);
    std::vector<std::pair<std::string, bool>> attacks; // name, hits a still marker
    std::string line;
    std::getline(rows, line); // the heading
    while (std::getline(rows, line))
        if (!line.empty())
            attacks.emplace_back(line.substr(0, line.find(' ')),
                                 line.find("never") == std::string::npos);
    int chosen = -1;
    for (std::size_t i = 1; i < attacks.size() && chosen < 0; ++i)
        if (attacks[i].second) chosen = static_cast<int>(i);
    ASSERT_GT(chosen, 0) << table.output;
    const auto dir = temp_dir("practice-window");
    // The page, that attack, then the start key: the run draws that attack alone.
    std::string script = "30 key t down\n31 key t up\n";
    for (int i = 0; i < chosen; ++i)
        script += std::to_string(40 + 2 * i) + " key down down\n" + std::to_string(41 + 2 * i) +
                  " key down up\n";
    script += "100 key return down\n101 key return up\n140 key return down\n141 key return up\n";
    write_file(dir / "script.txt", script);
    const auto r = run_in_window("--seed 4 --exit-after-steps 1500 --data-dir " + dir.string() +
                                 " --input " + (dir / "script.txt").string());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string history = read_file(dir / "history.csv");
    const std::string& name = attacks[static_cast<std::size_t>(chosen)].first;
    EXPECT_NE(history.find("," + name + ","), std::string::npos) << history;
    for (const auto& [other, hits] : attacks) {
        if (other != name) {
            EXPECT_EQ(history.find("," + other + ","), std::string::npos) << history;
        }
    }
    std::filesystem::remove_all(dir);
}

// A pack of one ringed attack: a gap of twelve degrees passes, a full ring does not.
std::string ring_pack(const std::string& list) {
    return "[pack]\nid = \"ring_test\"\nname = \"Ring test\"\nversion = \"1\"\n"
           "author = \"tests\"\nformat = 1\n[director]\nheartbeat = \"beat\"\n"
           "[[director.phase]]\nfrom = 0\nattacks = [\"ring\"]\n[[attack]]\nname = \"beat\"\n"
           "moments = [{ at = 0, do = [\"particle\"] }]\n[[attack]]\nname = \"ring\"\n"
           "moments = [{ at = 0, do = [{ ring = " +
           list + ", speed = 4, aim = \"marker\" }] }]\n";
}

TEST(packs_window, a_pack_asked_for_is_checked_in_the_window_then_plays_or_says_why_not) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const struct {
        const char* name;
        std::string list;
        const char* kept;
    } cases[] = {{"gap", "{ start = -180, step = 0.5, end = 180, skip = [[-6, 6]] }", " passed\n"},
                 {"full", "[0, 0.5]", " failed unsurvivable: ring from start angle "}};
    const auto dir = temp_dir("packs-window-asked");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = dir / c.name;
        std::filesystem::create_directories(data);
        const auto file = dir / (std::string(c.name) + ".gyre-pack");
        write_file(file, ring_pack(c.list));
        // The window opens at once, the check beside it; the run ends once the check has.
        const auto r = run_in_window("--exit-after-steps 480 --data-dir " + data.string() +
                                     " --pack " + file.string());
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(read_file(data / "packs" / "verdicts").find(c.kept), std::string::npos);
        // Once refused, the pack is refused at once from its kept verdict.
        if (std::string(c.name) == "full") {
            EXPECT_NE(r.output.find("does not pass the check"), std::string::npos) << r.output;
            const auto again = run_in_window("--exit-after-steps 30 --data-dir " + data.string() +
                                             " --pack " + file.string());
            EXPECT_EQ(again.status, 1) << again.output;
            EXPECT_NE(again.output.find("ring from start angle"), std::string::npos)
                << again.output;
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace gyre::testing
