/*
 * Runs the gyre program with one command line after another and compares its exit status and
 * printed text with what the test expects. The expected text comes from three places: tables in
 * the tests, the licence, packaging and manual files, and the attack pack the tests read directly.
 * Across the cases the statuses keep one meaning: 0 for success, 1 when output or a window fails,
 * 2 for a bad command line or unreadable input, and 3 for a submission while the boards are off.
 * Cases that need files or settings work in a temporary folder and pass it as --data-dir.
 */
#include "attacks/catalogue.h"
#include "e2e/support.h"
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace gyre::testing {
namespace {

TEST(command_line, help_documents_every_mode) {
    const auto r = run_gyre("--help");
    EXPECT_EQ(r.status, 0);
    // Each name is sought as a bare substring, so "--trace" is also found inside
    // "--trace-entities". The 80-column test below is stricter and asks for the placeholder too.
    for (const char* option :
         {"--headless", "--steps", "--seed", "--data-dir", "--input", "--trace", "--trace-entities",
          "--screenshot", "--size", "--fullscreen", "--only-attack", "--autopilot",
          "--analyse-attacks", "--list-attacks", "--attract", "--fps-cap", "--frame-log"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

// The lines of a text.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the newline, and a newline at the very end adds no empty last line: "a\nb\n"
    // gives two lines. Empty lines in the middle are kept, and an empty text gives an empty
    // vector.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(command_line, version_names_the_version_the_copyright_of_the_licence_and_the_licence) {
    const auto version = run_gyre("--version");
    EXPECT_EQ(version.status, 0);
    const auto lines = lines_of(version.output);
    ASSERT_GE(lines.size(), 3u) << version.output;
    // GYRE_VERSION is joined to the literal before it at compile time, so the build must define it
    // as a quoted string.
    EXPECT_EQ(lines[0], "gyre " GYRE_VERSION);
    // The licence's own copyright line, and the same holder and years as the package says.
    const auto licence = lines_of(read_file(GYRE_LICENCE));
    ASSERT_FALSE(licence.empty());
    EXPECT_EQ(lines[1], licence.front());
    const std::string holder = lines[1].substr(std::string("Copyright (C) ").size());
    EXPECT_NE(read_file(GYRE_DEBIAN_COPYRIGHT).find("Copyright: " + holder), std::string::npos)
        << holder;
    EXPECT_NE(lines[2].find("zlib"), std::string::npos) << version.output;
    const auto help = run_gyre("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("gyre " GYRE_VERSION), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;
}

TEST(command_line, help_fits_80_columns_and_names_each_value_by_what_it_is) {
    const auto help = run_gyre("--help");
    ASSERT_EQ(help.status, 0);
    // rfind with position 0 can match only at the very start, so this asks that the help begins
    // with the usage line, not merely that it holds it.
    EXPECT_EQ(help.output.rfind("Usage: gyre [OPTION]...\n", 0), 0u) << help.output;
    // The size is in bytes, so a character outside ASCII would count for more than one column.
    for (const std::string& line : lines_of(help.output)) EXPECT_LE(line.size(), 80u) << line;
    // Each option that takes a value, with the placeholder of what it takes.
    for (const char* option :
         {"--seed N ", "--data-dir DIR ", "--only-attack NAME ", "--steps N ", "--input FILE ",
          "--replay FILE ", "--trace FILE ", "--screenshot FILE ", "--size WxH ",
          "--audio-out FILE ", "--export-sounds DIR ", "--fps-cap N ", "--frame-log FILE ",
          "--exit-after-steps N", "--window-shot FILE "})
        EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
    EXPECT_NE(help.output.find("  -h, --help "), std::string::npos) << help.output;
    // No type names of the parser's own.
    for (const char* parser_s : {"TEXT", "UINT", "FLOAT", "INT:", "[OPTIONS]"})
        EXPECT_EQ(help.output.find(parser_s), std::string::npos) << parser_s;
}

TEST(command_line, help_and_version_that_cannot_be_written_exit_with_1_and_say_why) {
    // On Linux every write to /dev/full fails as if the disk were full. The shell receives the
    // program's path as $0, so only standard output is redirected and the message on stderr can
    // still be captured.
    for (const char* option : {"--help", "--version", "--list-attacks"}) {
        // The error goes where stderr goes, which the full device is not.
        const auto r =
            run_command("sh -c '\"$0\" " + std::string(option) + " > /dev/full' " + program());
        EXPECT_EQ(r.status, 1) << option << ": " << r.output;
        // Compares the whole output, so a second message or a stray line fails as well.
        EXPECT_EQ(r.output, "gyre: write error: No space left on device\n") << option;
    }
}

// Every --long-option a text names.
std::set<std::string> long_options(const std::string& text) {
    // A name must begin and end with a letter, so a bare "--" is no option and a hyphen trailing a
    // name is left off. The match is greedy: "--data-dir DIR" gives "--data-dir" whole.
    static const std::regex option("--[a-z][a-z-]*[a-z]");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    // The set keeps one entry for an option named several times, so help and manual page may
    // repeat a name unequally and still agree.
    return found;
}

TEST(command_line, the_manual_page_documents_exactly_the_options_of_the_help) {
    const auto help = run_gyre("--help");
    ASSERT_EQ(help.status, 0);
    const auto in_help = long_options(help.output);
    // Shows that the pattern finds options at all; two empty sets would agree with each other and
    // prove nothing.
    ASSERT_TRUE(in_help.count("--headless")) << help.output;
    // The page writes each hyphen of an option as roff's \-.
    const std::string page =
        std::regex_replace(read_file(GYRE_MANUAL_PAGE), std::regex(R"(\\-)"), "-");
    const auto in_page = long_options(page);
    // The comparison runs both ways: the first loop catches an option the page leaves out, the
    // second one that the page still names but the help does not.
    for (const auto& o : in_help) EXPECT_TRUE(in_page.count(o)) << o << " is not in gyre.6";
    for (const auto& o : in_page) EXPECT_TRUE(in_help.count(o)) << "gyre.6 names " << o;
}

TEST(command_line, bad_options_and_values_exit_with_2_and_say_why) {
    const auto dir = temp_dir("cli");
    write_file(dir / "bad.txt", "1 key left down\n2 jump\n");
    // The second event is at step 3, before the first at step 5: steps that run backwards are
    // refused, and the later line is blamed.
    write_file(dir / "back.txt", "5 key left down\n3 key left up\n");
    struct row {
        std::string args, says;
        bool lists = false; // the one line is followed by what the option takes
    };
    // A row with two values leaves `lists` false. Only the unknown attack sets it, because its
    // message is followed by the attack names.
    const row rows[] = {
        {"--no-such-option", "no-such-option"},
        {"--headless --steps lots", "steps"},
        {"--headless", "--steps"},
        {"--screenshot x.png --steps 3 --size 12", "--size"},
        {"--headless --steps 3 --only-attack att_nothing", "att_nothing", true},
        {"--headless --steps 3 --input " + (dir / "bad.txt").string(),
         (dir / "bad.txt").string() + ": input script line 2: unknown event"},
        {"--headless --steps 3 --input " + (dir / "back.txt").string(),
         "back.txt: input script line 2:"},
        {"--headless --steps 3 --input " + (dir / "missing.txt").string(), "missing.txt"},
        {"--analyse-attacks --headless --steps 3", "--analyse-attacks goes alone"},
        {"--attract", "--attract is for --headless and --screenshot"},
        {"--headless --steps 3 --frame-log f.log", "--frame-log needs a window run"},
        {"--screenshot x.png --steps 3 --fps-cap 30", "--fps-cap needs a window run"},
        {"--fps-cap -5", "--fps-cap"},
        {"--fps-cap fast", "--fps-cap"},
        {"--fps-cap nan", "--fps-cap"},
        {"--fps-cap inf", "--fps-cap"},
        {"--fps-cap 1e9", "--fps-cap"},
        // A cap under a frame a second would keep the window from answering for seconds.
        {"--fps-cap 0.001", "is not 0 (no cap) or a number of frames a second from 1 to 1000"},
        {"--fps-cap 0.5", "--fps-cap"},
        {"--frame-log " + (dir / "no" / "such" / "folder.log").string(), "folder.log"},
        // Values left empty, and options that mean nothing for the run asked for.
        {"--headless --steps 3 --only-attack ''", "--only-attack needs a value"},
        {"--headless --steps 3 --trace ''", "--trace needs a value"},
        {"--analyse-attacks --seed 5", "--analyse-attacks goes alone"},
        {"--list-attacks --seed 5", "--list-attacks goes alone"},
        {"--export-sounds " + (dir / "out").string() + " --seed 5",
         "--export-sounds takes --data-dir alone"},
        {"--headless --steps 3 --size 640x360", "--size needs --screenshot"},
        {"--headless --steps 3 --fullscreen", "--fullscreen needs a window run"},
        {"--steps 30", "--steps needs --headless or --screenshot"},
        {"--headless --steps 3 --trace-entities", "--trace-entities needs --trace"},
        {"--window-shot w.png", "--window-shot needs --exit-after-steps"},
        {"--boards-url ftp://boards.lan", "--boards-url ftp://boards.lan: the address must"},
        {"--boards-url http://ada@boards.lan", "user name"},
        {"--headless --steps 3 --boards-url http://boards.lan",
         "--boards-url needs a window run or --submit"},
        {"--submit r.gyre-replay --seed 5", "--submit takes --data-dir and --boards-url alone"},
        // Arguments no option takes, beside any option.
        {"extra", "unexpected argument 'extra'"},
        {"--headless --steps 3 extra", "unexpected argument 'extra'"},
        {"--version extra", "unexpected argument 'extra'"},
        {"--help extra", "unexpected argument 'extra'"},
        {"-- extra", "unexpected argument 'extra'"},
        {"-x", "unknown option '-x'"},
    };
    for (const auto& r : rows) {
        // The folder is added last, so in the row "-- extra" it stands behind the "--" too, and
        // the message must still name the first stray argument.
        const auto out = run_gyre(r.args + " --data-dir " + dir.string());
        EXPECT_EQ(out.status, 2) << r.args;
        EXPECT_NE(out.output.find(r.says), std::string::npos) << r.args << ": " << out.output;
        // One line, the program's name first.
        EXPECT_EQ(out.output.rfind("gyre: ", 0), 0u) << r.args << ": " << out.output;
        // Exactly one newline means one line that is also ended; a message without its newline
        // would count 0 and fail.
        if (!r.lists) {
            EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1)
                << r.args << ": " << out.output;
        }
    }
}

TEST(command_line, list_attacks_names_every_attack_of_the_tables_and_only_attack_takes_each) {
    // Every attack of the built-in pack, in its order, but the title's heartbeat.
    std::vector<std::string> want;
    for (const attack* a : builtin_pack()->playable()) want.push_back(a->name);
    // With an empty pack, a program that lists nothing would pass the comparison below.
    ASSERT_FALSE(want.empty());

    const auto listed = run_gyre("--list-attacks");
    EXPECT_EQ(listed.status, 0);
    // Comparing vectors checks the order as well as the names.
    EXPECT_EQ(lines_of(listed.output), want);

    const auto dir = temp_dir("list_attacks");
    // Takes the names from the program's own output, so what it prints is what it must accept. Two
    // steps are enough, as only the exit status is looked at.
    for (const std::string& name : lines_of(listed.output)) {
        const auto r =
            run_gyre("--headless --steps 2 --only-attack " + name + " --data-dir " + dir.string());
        EXPECT_EQ(r.status, 0) << name << ": " << r.output;
    }
    // An unknown name, and the heartbeat, which no run plays: status 2 and the whole list.
    for (const char* bad : {"att_nothing", "att_menu"}) {
        const auto r = run_gyre(std::string("--headless --steps 2 --only-attack ") + bad +
                                " --data-dir " + dir.string());
        EXPECT_EQ(r.status, 2) << bad;
        const auto said = lines_of(r.output);
        // Guards the slice below: one line of message plus the whole list. With 10 attacks, at
        // least 11 lines are needed.
        ASSERT_GE(said.size(), want.size() + 1) << r.output;
        EXPECT_NE(said.front().find(bad), std::string::npos) << r.output;
        // Skips the message and compares as many lines as there are attacks; lines after them are
        // not looked at.
        EXPECT_EQ(std::vector<std::string>(said.begin() + 1, said.begin() + 1 + want.size()), want)
            << r.output;
    }
}

TEST(command_line, a_submission_that_cannot_go_says_why_in_its_exit_status) {
    const auto dir = temp_dir("cli-submit");
    write_file(dir / "junk.gyre-replay", "# gyre-replay 1\nthis is no replay\n");
    struct row {
        std::string args;
        int status;
        std::string says;
    };
    // The junk file appears twice on purpose: with a service address it gives 2 and names the
    // file, without one it gives 3. So the boards being off is reported ahead of the file's
    // contents.
    const row rows[] = {
        // Unreadable before anything is sent: no service is asked.
        {"--submit " + (dir / "none.gyre-replay").string() + " --boards-url http://127.0.0.1:9", 2,
         "none.gyre-replay"},
        {"--submit " + (dir / "junk.gyre-replay").string() + " --boards-url http://127.0.0.1:9", 2,
         "junk.gyre-replay"},
        // Boards off and no service given: nothing is sent.
        {"--submit " + (dir / "junk.gyre-replay").string(), 3, "the online boards are off"},
    };
    for (const row& r : rows) {
        const auto out = run_gyre(r.args + " --data-dir " + dir.string());
        EXPECT_EQ(out.status, r.status) << r.args << ": " << out.output;
        EXPECT_NE(out.output.find(r.says), std::string::npos) << r.args << ": " << out.output;
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
    }
}

TEST(command_line, no_display_is_one_clear_line_and_status_1) {
    const auto dir = temp_dir("nodisplay");
    // Both display variables are removed and SDL is held to its X11 driver, so it cannot fall back
    // on Wayland or a driver that needs no display, and opening the window has to fail even on a
    // desktop.
    const auto r = run_gyre("--data-dir " + dir.string(),
                            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("gyre: cannot open a window"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

} // namespace
} // namespace gyre::testing
