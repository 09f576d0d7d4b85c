// The program's pauses, start key, pads, rebound keys and options, driven by input scripts.
#include "e2e/support.h"
#include <gtest/gtest.h>
#include <sstream>

namespace gyre::testing {
namespace {

// The trace of a headless run of `ticks` ticks with this script and settings file.
std::vector<json> run_traced(const std::string& name, const std::string& script, int ticks,
                             int seed, const std::string& settings = "",
                             const std::string& extra = "") {
    // The script, the settings and the trace share one folder, which is also the data folder of
    // the run.
    const auto dir = temp_dir(name);
    write_file(dir / "in.txt", script);
    // With no settings given no file is written, and the program starts from its defaults.
    if (!settings.empty()) write_file(dir / "gamedata.ini", settings);
    const auto r =
        run_gyre("--headless --steps " + std::to_string(ticks) + " --seed " + std::to_string(seed) +
                 " --data-dir " + dir.string() + " --input " + (dir / "in.txt").string() +
                 " --trace " + (dir / "t.jsonl").string() + " " + extra);
    // A gtest ASSERT needs a function that returns void, so a bad status is recorded here and the
    // trace is read all the same.
    EXPECT_EQ(r.status, 0) << r.output;
    return read_trace(dir / "t.jsonl");
}

// Lines of ordinary steps may lack the key, and at() throws on a missing one, so contains has to
// come first.
bool paused(const json& line) {
    return line.contains("paused") && line.at("paused").get<bool>();
}

// The lines of a trace file as they stand.
std::vector<std::string> raw_lines(const std::filesystem::path& p) {
    std::vector<std::string> out;
    std::istringstream in(read_file(p));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The first top-level number after `"name":` in a line (the entities come after it).
double number_after(const std::string& line, const std::string& name) {
    // The offset skips the name, its two quotes and the colon: 5 + 3 = 8 characters for "phase". A
    // line without the name gives -1, which callers can tell from a real phase because phases
    // aren't negative.
    const auto at = line.find("\"" + name + "\":");
    return at == std::string::npos ? -1 : std::stod(line.substr(at + name.size() + 3));
}

// Plays the same seed twice, 600 ticks without a pause and 900 ticks with one. Taking the 300
// paused lines out of the second trace must leave 600 lines equal to the first, character for
// character, which shows that a pause neither moves the world nor uses up random numbers.
TEST(pause_e2e, a_run_paused_for_300_ticks_dies_300_ticks_later_the_same_on_every_step) {
    // Seed 12's first attack hits a marker that stands still, about 380 ticks in.
    const auto dir = temp_dir("pause300");
    const std::string start = "2 key return down\n3 key return up\n";
    write_file(dir / "plain.txt", start);
    // The pause begins at tick 200. Space at tick 440 picks Resume, and a countdown of 60 ticks
    // follows, so the world moves again at tick 500: 500 - 200 = 300 paused ticks.
    write_file(dir / "held.txt", start + "200 key p down\n201 key p up\n"           // pause
                                         "300 focus gained\n"                       // not a choice
                                         "440 key space down\n441 key space up\n"); // Resume
    for (const char* name : {"plain", "held"}) {
        const std::string n(name);
        const auto r = run_gyre("--headless --seed 12 --trace-entities --steps " +
                                std::string(n == "plain" ? "600" : "900") + " --data-dir " +
                                (dir / n).string() + " --input " + (dir / (n + ".txt")).string() +
                                " --trace " + (dir / (n + ".jsonl")).string());
        ASSERT_EQ(r.status, 0) << r.output;
    }
    const auto plain = raw_lines(dir / "plain.jsonl");
    const auto held = raw_lines(dir / "held.jsonl");
    // Gives the tick, counted from 1, at which the phase falls from above 0 to 0, or 0 if it
    // doesn't. Paused lines carry no phase and are skipped without touching `before`, so a pause
    // isn't taken for a death.
    const auto died = [](const std::vector<std::string>& lines) {
        double before = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double phase = number_after(lines[i], "phase");
            if (phase < 0) continue; // a paused tick
            if (before > 0 && phase == 0) return i + 1;
            before = phase;
        }
        // The type is spelled out because a lambda's deduced return type must be the same at every
        // return, and i + 1 is a std::size_t.
        return std::size_t{0};
    };
    // The death must come after tick 200, where the other run pauses; an earlier one wouldn't be
    // delayed by the pause at all.
    ASSERT_GT(died(plain), 200u);
    EXPECT_EQ(died(held), died(plain) + 300);
    std::vector<std::string> stepped;
    int still = 0;
    for (const std::string& line : held) {
        // A search in the raw text sorts the lines, so the stepped ones stay as written and can be
        // compared as strings.
        if (line.find("\"paused\":true") == std::string::npos) {
            stepped.push_back(line);
            continue;
        }
        ++still;
        const json j = json::parse(line);
        // The pause takes effect in tick 200 before its step is run, so every paused line repeats
        // 199, the last step done.
        EXPECT_EQ(j.at("step").get<double>(), 199) << line;
        EXPECT_FALSE(j.contains("player")) << "a paused line carries no world";
    }
    EXPECT_EQ(still, 300);
    // The loop below indexes both lists by the same i, so their lengths must agree first: 900 -
    // 300 = 600.
    ASSERT_EQ(stepped.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_TRUE(stepped[i] == plain[i]) << "step " << i + 1 << " differs";
}

// Focus is lost at tick 100, and neither its return at 150 nor Start at 200 ends the pause. A at
// tick 300 picks Resume, whose 60 ticks of countdown are still paused, so ticks 100 to 359 are
// paused and tick 360 is the first that moves.
TEST(pause_e2e, losing_the_focus_pauses_a_run_and_only_resume_brings_it_back) {
    const auto trace = run_traced("focus",
                                  "2 key return down\n3 key return up\n"
                                  "100 focus lost\n150 focus gained\n"
                                  "200 pad start down\n201 pad start up\n" // Start: no resume
                                  "300 pad a down\n301 pad a up\n",        // Resume
                                  500, 12);
    // Ticks count from 1 and the trace from 0, hence t - 1.
    for (std::size_t t = 1; t <= 500; ++t) {
        const bool want = t >= 100 && t < 360;
        ASSERT_EQ(paused(trace[t - 1]), want) << "tick " << t;
    }
    // Index 299 is tick 300: the press of A changes the menu to the countdown within its own tick.
    // Index 199 is tick 200, where Start leaves the main menu open.
    EXPECT_EQ(trace[299].at("menu"), "countdown");
    EXPECT_EQ(trace[199].at("menu"), "main");
}

// The trace of a click at tick 40 is the model, and each key or button pressed at tick 40 must
// give the same 400 lines. Seed and length are shared, so the way of starting is the one thing
// that differs.
TEST(start_e2e, enter_space_and_the_pad_start_a_run_as_a_click_on_the_play_button_does) {
    auto clicked = run_traced("click", "40 click play_button\n", 400, 5);
    // The click held the button over the play button a step before: the drag entity of that
    // step is the one difference.
    for (json& line : clicked)
        for (const char* list : {"counts", "created"}) line.at(list).erase("mouse");
    // Index 39 is tick 40, so the clock and the phase are set in the very step of the click. This
    // also proves that the model run did start; otherwise two idle traces could match.
    ASSERT_EQ(clicked[39].at("timer0"), 60);
    ASSERT_EQ(clicked[39].at("phase"), 1);
    // Both "return" and "Return" are tried, since key names are read without regard to case.
    for (const char* start : {"key return", "key space", "key Return", "pad a"}) {
        SCOPED_TRACE(start);
        const std::string s(start);
        const auto keyed = run_traced("key", "40 " + s + " down\n41 " + s + " up\n", 400, 5);
        ASSERT_EQ(keyed.size(), clicked.size());
        for (std::size_t i = 0; i < keyed.size(); ++i)
            ASSERT_EQ(keyed[i], clicked[i]) << "step " << i + 1;
    }
}

TEST(scripts_e2e, name_any_key_sdl_knows_and_say_which_line_names_none) {
    const auto dir = temp_dir("names");
    // Names may hold spaces, as in "left shift" and "keypad 5", so the last word of the line is
    // the state and all between "key" and it is the name.
    write_file(dir / "good.txt", "1 key left shift down\n2 key pageup down\n3 key f12 down\n"
                                 "4 key keypad 5 down\n5 key escape down\n6 key Z down\n"
                                 "7 key f1 down\n8 key d down\n");
    // The first line is valid, so the message has to count lines to arrive at 2.
    write_file(dir / "bad.txt", "1 key left down\n2 key hyperdrive down\n");
    const std::string common = " --headless --steps 10 --data-dir " + dir.string();
    const auto good = run_gyre("--input " + (dir / "good.txt").string() + common);
    EXPECT_EQ(good.status, 0) << good.output;
    const auto bad = run_gyre("--input " + (dir / "bad.txt").string() + common);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("input script line 2: unknown key 'hyperdrive'"), std::string::npos)
        << bad.output;
}

// The marker's angle at every step of a run steered by `hold` from tick 100 to 160.
std::vector<double> steered(const std::string& name, const std::string& down, const std::string& up,
                            const std::string& settings = "") {
    // Steering starts at tick 100, long after the start at tick 2, because the marker is locked
    // while the play button fades. A fixed seed and a single attack keep all else equal, so two
    // angle lists differ just by what was held.
    const auto trace =
        run_traced(name, "2 key return down\n3 key return up\n100 " + down + "\n160 " + up + "\n",
                   200, 3, settings, "--only-attack att_basic_split");
    std::vector<double> angles;
    // A paused line has no player and at() would throw on it, so a script given here must not
    // pause the run.
    for (const json& line : trace) angles.push_back(line.at("player").at("angle_offset"));
    return angles;
}

TEST(steering_e2e, pads_and_rebound_keys_steer_exactly_like_the_arrows) {
    // These three runs are the models for the cases below. The x key isn't bound to steering and
    // stands for no steering at all.
    const auto left = steered("left", "key left down", "key left up");
    const auto right = steered("right", "key right down", "key right up");
    const auto still = steered("still", "key x down", "key x up");
    // Index 98 is tick 99, the last before the key goes down, and index 199 is the end. Held in
    // ticks 100 to 159, the key turns the marker by 1 a step, 60 in all, and left raises the
    // angle.
    ASSERT_EQ(left[199] - left[98], 60);
    // An action takes more than one key, parted by commas. A list in the file replaces the default
    // keys: A no longer steers left, and the left arrow now steers right.
    const std::string rebound = "[controls]\nleft = Q, Left Shift\nright = Left\n";
    // Each `got` is a run made while the array is being built; `like` refers to one of the three
    // models above, which must outlive the array. A stick at -0.9 counts as held left, one at 0.2
    // as not held.
    const struct {
        const char* what;
        std::vector<double> got;
        const std::vector<double>& like;
    } cases[] = {
        {"d-pad left", steered("dpleft", "pad dpleft down", "pad dpleft up"), left},
        {"d-pad right", steered("dpright", "pad dpright down", "pad dpright up"), right},
        {"stick left", steered("stick", "pad axis leftx -0.9", "pad axis leftx 0"), left},
        {"stick in its dead zone", steered("drift", "pad axis leftx 0.2", "pad axis leftx 0"),
         still},
        {"A steers left by default", steered("a", "key a down", "key a up"), left},
        {"a rebound key", steered("q", "key q down", "key q up", rebound), left},
        {"its second key", steered("shift", "key left shift down", "key left shift up", rebound),
         left},
        {"the old key, now the other way", steered("old", "key left down", "key left up", rebound),
         right},
        {"A, no longer bound", steered("olda", "key a down", "key a up", rebound), still},
    };
    // Whole lists are compared, so an input that acts a single step early or late fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.like);
    }
}

TEST(settings_e2e, options_chosen_in_the_menu_persist_across_a_relaunch) {
    const auto dir = temp_dir("persist");
    // On the title: Escape, down to Volume, two steps down; Reduced flashing on.
    const std::string first = "10 key escape down\n11 key escape up\n"
                              "20 key down down\n21 key down up\n"
                              "30 key left down\n31 key left up\n"
                              "40 key left down\n41 key left up\n"
                              "50 key down down\n51 key down up\n"
                              "52 key down down\n53 key down up\n"
                              "54 key down down\n55 key down up\n"
                              "60 key return down\n61 key return up\n";
    // Volume goes down by 10 a press, from 100 to 80 in two. Three more presses of Down reach
    // Reduced flashing, and Return switches it on.
    write_file(dir / "one.txt", first);
    // Both launches use this data folder, which is how the second finds what the first saved.
    const std::string common = " --headless --steps 100 --seed 3 --data-dir " + dir.string();
    ASSERT_EQ(run_gyre("--input " + (dir / "one.txt").string() + common).status, 0);
    std::string saved = read_file(dir / "gamedata.ini");
    EXPECT_NE(saved.find("[options]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("volume = 80"), std::string::npos) << saved;
    EXPECT_NE(saved.find("reduced_flashing = 1"), std::string::npos) << saved;
    // The next launch starts from 80: one more step down stores 70.
    write_file(dir / "two.txt", "10 key escape down\n11 key escape up\n"
                                "20 key down down\n21 key down up\n"
                                "30 key left down\n31 key left up\n");
    const auto again = run_gyre("--input " + (dir / "two.txt").string() + common);
    ASSERT_EQ(again.status, 0) << again.output;
    // Odd settings bring a warning, so no output means that the program reads its own saved file
    // without complaint.
    EXPECT_TRUE(again.output.empty()) << again.output;
    saved = read_file(dir / "gamedata.ini");
    EXPECT_NE(saved.find("volume = 70"), std::string::npos) << saved;
    // The second launch changed just the volume; writing the file again must keep the other
    // option.
    EXPECT_NE(saved.find("reduced_flashing = 1"), std::string::npos) << saved;
}

TEST(settings_e2e, odd_values_fall_back_with_one_warning_each_and_the_file_stays_as_it_was) {
    const auto dir = temp_dir("odd");
    // Four values are odd: a volume that is no number, a switch set to 2, an unknown key, and an
    // action with three keys. The hiscore and fullscreen lines are valid and must bring no
    // warning.
    const std::string odd = "[general]\nhiscore=7\n\n[options]\nvolume=loud\nfixed_view=2\n"
                            "fullscreen=1\n\n[controls]\nleft=Nokey\nstart=Return, Space, Tab\n";
    write_file(dir / "gamedata.ini", odd);
    const auto r = run_gyre("--headless --steps 200 --seed 3 --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0);
    // One newline for each odd value, so a warning printed twice or an extra line fails as well.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 4) << r.output;
    // A warning shows the section in brackets before the key, so the text sought is "] volume = "
    // and the like.
    for (const char* named : {"volume", "fixed_view", "left", "start"})
        EXPECT_NE(r.output.find(std::string("] ") + named + " = "), std::string::npos) << named;
    // Falling back mustn't write the defaults over what the user typed, so the file is compared
    // whole.
    EXPECT_EQ(read_file(dir / "gamedata.ini"), odd);
}

// Runs the same seed and script with both options off and then on, each run with its own data
// folder, and compares the traces with their entities. The options may change what is drawn but
// not what happens.
TEST(settings_e2e, reduced_flashing_and_the_fixed_view_leave_the_world_and_its_trace_alone) {
    const auto dir = temp_dir("drawing_only");
    write_file(dir / "in.txt", "2 key return down\n3 key return up\n100 key left down\n");
    std::string traces[2];
    for (int on = 0; on < 2; ++on) {
        const auto data = dir / std::to_string(on);
        std::filesystem::create_directories(data);
        write_file(data / "gamedata.ini", "[options]\nreduced_flashing=" + std::to_string(on) +
                                              "\nfixed_view=" + std::to_string(on) + "\n");
        // Built from one string, out of GCC 12's false -Wrestrict alarm over "t" + a number.
        std::string name = "t";
        name.append(std::to_string(on)).append(".jsonl");
        const auto file = dir / name;
        const auto r = run_gyre("--headless --steps 700 --seed 12 --trace-entities --data-dir " +
                                data.string() + " --input " + (dir / "in.txt").string() +
                                " --trace " + file.string());
        ASSERT_EQ(r.status, 0) << r.output;
        traces[on] = read_file(file);
    }
    // Guards the comparison below, which two empty traces would pass.
    EXPECT_GT(traces[0].size(), 1000u);
    EXPECT_TRUE(traces[0] == traces[1]) << "the options reached the world";
}

} // namespace
} // namespace gyre::testing
