/*
 * Turns the program's arguments into a checked_command_line in two steps. parse_command_line reads
 * them through CLI11 and gives either the values, with the names of the options used, or an exit
 * status when there is nothing to go on with. check_command_line then loads the pack, finds the
 * practice attack and refuses combinations that make no sense, stopping at the first fault. Its
 * last broad test, meaningless(), works out the one job the line asks for and compares the options
 * given with a table of the jobs each belongs to.
 */
#include "app/command_line.h"
#include "app/help_format.h"
#include "attacks/catalogue.h"
#include "attacks/pack_reader.h"
#include "core/real_text.h"
#include "core/sounds.h"
#include "platform/screenshot.h"
#include "presentation/controls_card.h"
#include "settings/board_settings.h"
#include "sound/offline_mix.h"
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>
#include <sstream>

namespace gyre {

namespace {

// Also the upper bound for --seed, since both go through whole_number_option.
constexpr std::uint64_t most_steps = std::numeric_limits<std::uint64_t>::max();
// Faster than any display refreshes.
constexpr double most_frame_rate = 1000;

// A whole-number option from `least` up: checked in plain decimal and handed on in the same,
// so CLI11's own reading neither wraps a negative number nor takes 010 for octal.
CLI::Validator whole_number_option(std::uint64_t least) {
    const std::string range = "a whole number from " + std::to_string(least) + " to " +
                              std::to_string(std::numeric_limits<std::uint64_t>::max());
    return CLI::Validator(
        [least, range](std::string& text) -> std::string {
            // CLI11 reads a returned text as the error and an empty one as a pass. The argument is
            // rewritten in place: "010" is read in base ten and becomes "10", so the conversion
            // that follows cannot take it for octal. This needs transform() at the option, as
            // check() does not hand on a changed text.
            const auto n = whole_number(text, least, most_steps);
            if (!n) return "'" + text + "' is not " + range;
            text = std::to_string(*n);
            return {};
        },
        "N");
}

// A frame rate: 0 for no cap, or a plain decimal number from one frame a second to the
// fastest any display refreshes, so that neither "nan" nor "inf" passes for one, nor a cap
// whose frames would keep the game from answering for seconds on end.
CLI::Validator frame_rate_option() {
    return CLI::Validator(
        [](const std::string& text) -> std::string {
            double hz = -1;
            const char* end = text.data() + text.size();
            const auto [at, error] = gyre::real_from_chars(text.data(), end, hz);
            // The range is written as what passes and then negated, because every comparison with
            // nan is false and nan is therefore refused. 0, 1 and 59.94 pass, 0.5 and inf do not,
            // and "60fps" fails because reading stops before the end.
            if (error != std::errc{} || at != end ||
                !(hz == 0 || (hz >= 1 && hz <= most_frame_rate)))
                return "'" + text +
                       "' is not 0 (no cap) or a number of frames a second from 1 to " +
                       std::to_string(static_cast<int>(most_frame_rate));
            return {};
        },
        "N");
}

// Whether a practice run can repeat this attack: any attack of a run, not the title's
// heartbeat.
bool practisable(const pack& p, const attack& a) {
    // The heartbeat is told by its address, so `a` must be the pack's own attack and not a copy of
    // it.
    return !a.moments.empty() && &a != p.director.heartbeat;
}

// What is wrong with the first argument the command line does not take; past "--" every
// argument is one, however it begins.
std::string stray_argument(const std::vector<std::string>& extras) {
    // CLI11 leaves "--" at the front of what it did not take. So "--foo" is reported as an unknown
    // option, while "-- --foo" is an unexpected argument. A lone "-" is an argument too, being too
    // short for an option.
    const bool after_dashes = !extras.empty() && extras.front() == "--";
    const auto first = extras.begin() + (after_dashes ? 1 : 0);
    // Nothing may remain after a "--", and reading the first argument would then run past the end.
    if (first == extras.end()) return "an argument was not expected";
    if (!after_dashes && first->size() > 1 && first->front() == '-')
        return "unknown option '" + *first + "'";
    return "unexpected argument '" + *first + "': gyre takes options only";
}

// The eof test refuses anything after the height, so "1920x1080" passes and "1920x1080px" does
// not. Both sides must lie from 16 to 16384. The numbers may have been written even when the
// answer is false, so the caller must not use them then.
bool parse_size(const std::string& text, int& w, int& h) {
    char x = 0;
    std::istringstream in(text);
    in >> w >> x >> h;
    return !in.fail() && in.eof() && (x == 'x' || x == 'X') && w >= 16 && h >= 16 && w <= 16384 &&
           h <= 16384;
}

} // namespace

// Uses the same test as --only-attack in check_command_line, so the list shown with an unknown
// name leaves out what that option would refuse. Each name ends its own line.
std::string practice_list(const pack& p) {
    std::string names;
    for (const attack& a : p.attacks)
        if (practisable(p, a)) names += a.name + "\n";
    return names;
}

// The message comes without "gyre:" and without a full stop, as both the prefix and the hint are
// added here. Texts that span several lines, such as a pack's faults, are built without it.
std::string usage_text(const std::string& message) {
    return "gyre: " + message + " (gyre --help lists the options)";
}

std::optional<std::uint64_t> whole_number(const std::string& text, std::uint64_t least,
                                          std::uint64_t most) {
    if (text.empty()) return std::nullopt;
    std::uint64_t n = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space and no plus sign, and no minus for an unsigned number. A
    // number too large, such as 18446744073709551616, comes back as an error instead of wrapping,
    // and "12a" is caught because reading stops before the end.
    const auto [at, error] = std::from_chars(text.data(), end, n, 10);
    if (error != std::errc{} || at != end || n < least || n > most) return std::nullopt;
    return n;
}

// Gives the command line to go on with, or the exit status to leave with: 2 for a line that does
// not parse, or what printing the help or version returned. The options write straight into `c`,
// so it has to stay in place until the parse is over.
std::variant<command_line, int> parse_command_line(int argc, char** argv) {
    CLI::App app{"gyre " GYRE_VERSION ": survive the sphere's attacks on your orbit for as long as "
                 "you can. Without --headless, --screenshot or --export-sounds it opens a window "
                 "and plays.",
                 "gyre"};
    // The controls as the F1 card, the README and the manual page list them.
    app.footer(wrapped("Controls (the keys that steer, start and pause can be changed on the "
                       "menu's Controls page):",
                       0) +
               "\n" + control_lines_text(default_control_lines()) +
               "\nThe manual page gyre(6) tells more.");
    app.formatter(std::make_shared<help_format>());
    // --help and --version are read as any other option, so that a stray argument beside
    // them is the error it is anywhere else.
    app.set_help_flag();
    // set_help_flag() without a name has removed CLI11's built-in help, which frees -h and --help
    // for a plain flag here.
    bool help = false, version = false;
    app.add_flag("-h,--help", help, "Print this help and exit");
    app.add_flag("--version", version,
                 "Print the version, the copyright and the licence, and exit");
    command_line c;
    app.add_option("--seed", c.seed, "The random seed instead of the clock")
        ->transform(whole_number_option(0))
        ->option_text("N");
    app.add_option("--data-dir", c.data_dir,
                   "Folder of gamedata.ini, the replays, the history and sound files (default: "
                   "~/.local/share/gyre, the history in ~/.local/state/gyre; headless runs and "
                   "screenshots keep nothing without it)")
        ->option_text("DIR");
    // The option is kept so that --windowed can exclude it; giving both is then a parse error with
    // status 2.
    auto* fullscreen = app.add_flag("--fullscreen", c.fullscreen, "Start in fullscreen");
    app.add_flag("--windowed", c.windowed,
                 "Start in a window, whatever the Fullscreen option says (this time only)")
        ->excludes(fullscreen);
    app.add_option("--only-attack", c.only_attack,
                   "Practice mode: every attack of a run is this one (e.g. att_flower_1)")
        ->option_text("NAME");
    app.add_flag("--autopilot", c.autopilot,
                 "The survival search steers the marker, headless or in a window; runs are "
                 "still started by the player or the input script");
    app.add_flag("--attract", c.attract,
                 "Headless or for a screenshot: an idle title plays demos, as it does in a "
                 "window after 20 seconds; the trace marks their ticks \"demo\"");
    app.add_flag("--analyse-attacks", c.analyse_attacks,
                 "Print, for every attack, whether the arrow keys can survive it from every "
                 "start, its tightest clearance and its narrowest safe band, and exit");
    app.add_option("--check-pack", c.check_pack,
                   "Read the pack FILE, prove every attack of it and every sequence its director "
                   "can draw survivable from every start, print its table and exit: 0 when all "
                   "are, 1 naming each that is not, 2 when the file cannot be read");
    app.add_option("--pack", c.pack_file,
                   "Play the pack FILE instead of the built-in game, once it passes the check "
                   "(see docs/packs.md)");
    app.add_flag("--list-attacks", c.list_attacks,
                 "Print the name of every attack --only-attack takes, one a line, and exit");
    app.add_flag("--headless", c.headless, "Run without window or audio for --steps N ticks");
    // The least value is 1, which lets check_command_line take 0 steps to mean that the option was
    // not given.
    app.add_option("--steps", c.steps,
                   "Ticks to run headless or before a --screenshot (a paused tick runs no step)")
        ->transform(whole_number_option(1))
        ->option_text("N");
    app.add_option("--input", c.input_file,
                   "Input script for a headless run, a screenshot or a window run (where the "
                   "keyboard and mouse still work alongside, and the play is kept as any other)")
        ->option_text("FILE");
    app.add_option("--replay", c.replay_file,
                   "Watch a replay (replays/last.gyre-replay and best.gyre-replay in the data "
                   "folder); with --headless, run it and check that it scores as recorded")
        ->option_text("FILE");
    app.add_option("--trace", c.trace_file,
                   "Write a JSON-lines trace of a headless run to this file")
        ->option_text("FILE");
    app.add_flag("--trace-entities", c.trace_entities,
                 "Add every entity and its fields to each trace line");
    app.add_option("--screenshot", c.screenshot,
                   "Run --steps N headless and write the last frame as a PNG")
        ->option_text("FILE");
    app.add_option("--size", c.size, "Screenshot size (default 1920x1080)")->option_text("WxH");
    app.add_option("--audio-out", c.audio_out,
                   "Mix the sound of a headless run, music included, into this WAV file")
        ->option_text("FILE");
    app.add_option("--export-sounds", c.export_dir,
                   "Write the " + std::to_string(sound_rows.size()) +
                       " sounds and the death sound as DIR/NAME.wav (sound files in the data "
                       "folder included) and exit")
        ->option_text("DIR");
    // check() is enough here, as the text is tested but not rewritten.
    app.add_option("--fps-cap", c.fps_cap,
                   "Frames a second at most where presents do not wait for the display "
                   "(default: its refresh, 60 when it cannot be told; 0: no cap)")
        ->check(frame_rate_option())
        ->option_text("N");
    app.add_option("--frame-log", c.frame_log,
                   "Write one line per presented frame of a window run: milliseconds since "
                   "the first, steps run before it, and where between two steps it was drawn")
        ->option_text("FILE");
    app.add_option("--boards-url", c.boards_url,
                   "The online boards' service for this launch, http://HOST[:PORT][/PATH] or "
                   "https://...: the boards are on with it this time only, whatever the "
                   "settings file says")
        ->option_text("URL");
    app.add_option("--submit", c.submit_file,
                   "Send a board run's replay (replays/last.gyre-replay, or a file of "
                   "boards-outbox/) to the online boards and exit: 0 accepted, 1 refused (the "
                   "reason on stderr), 2 unreadable, 3 not sent (the service cannot be reached)")
        ->option_text("REPLAY");
    app.add_option("--exit-after-steps", c.exit_after,
                   "Testing aid: close the window after N ticks, paused ones included")
        ->transform(whole_number_option(1))
        ->option_text("N");
    app.add_option("--window-shot", c.window_shot,
                   "Testing aid: with --exit-after-steps, save the window's picture")
        ->option_text("FILE");
    app.add_option("--window-text", c.window_text,
                   "Testing aid: write every line of text the window showed, once each, when "
                   "it closes")
        ->option_text("FILE");
    try {
        // ExtrasError is itself a ParseError, so its handler must stand first or the more exact
        // words of stray_argument would not be reached.
        app.parse(argc, argv);
    } catch (const CLI::ExtrasError&) {
        std::cerr << usage_text(stray_argument(app.remaining())) << "\n";
        return 2;
    } catch (const CLI::ParseError& e) {
        std::cerr << usage_text(e.what()) << "\n";
        return 2;
    }
    // Acted on after the whole line has parsed, so "--help stray" ends with the error and status
    // 2, not with the help.
    if (help) return print_to_stdout(app.help());
    if (version) return print_to_stdout(version_text());
    // Goes through the options in the order they were added above, not the order typed, so `given`
    // and `empty` have that order and so does the choice of which fault is named first. Each
    // option is recorded under its first long name, with the dashes that option_table and given()
    // expect.
    for (const CLI::Option* o : app.get_options()) {
        if (o->count() == 0 || o->get_lnames().empty()) continue;
        const std::string name = "--" + o->get_lnames().front();
        c.given.push_back(name);
        // Flags expect no value and are passed over. "--only-attack ''" puts its name in both
        // lists, and check_command_line then refuses it.
        if (o->get_expected_min() > 0)
            for (const std::string& value : o->results())
                if (value.empty()) c.empty.push_back(name);
    }
    return c;
}

namespace {

// What a run does: each option means something only for some.
enum class job { analyse, check_pack, list, export_sounds, submit, headless, screenshot, window };

// The jobs an option goes with; the options that choose a job are not listed.
struct option_jobs {
    const char* option;
    // The list only refers to its elements. They last as long as the table because each row is
    // written in place there; a row built elsewhere and copied in would be left pointing at
    // nothing.
    std::initializer_list<job> jobs;
    // Completes the sentence "OPTION needs ...", so it is worded as a thing and has no full stop.
    const char* otherwise; // what it needs, said when it is given elsewhere
};

constexpr job headless_job = job::headless, shot_job = job::screenshot, window_job = job::window;
// Searched from the top, so the first row that does not fit is the one reported. An option without
// a row is not stopped by the table; --trace, --audio-out, --attract, --frame-log and --fps-cap
// have tests of their own in check_command_line.
const option_jobs option_table[] = {
    {"--seed", {headless_job, shot_job, window_job}, "a run of the game"},
    {"--data-dir", {job::export_sounds, headless_job, shot_job, window_job}, "a run of the game"},
    {"--only-attack", {headless_job, shot_job, window_job}, "a run of the game"},
    {"--pack",
     {headless_job, shot_job, window_job, job::list},
     "a run of the game or --list-attacks"},
    {"--autopilot", {headless_job, shot_job, window_job}, "a run of the game"},
    {"--input", {headless_job, shot_job, window_job}, "a run of the game"},
    {"--replay", {headless_job, shot_job, window_job}, "a run of the game"},
    {"--fullscreen", {window_job}, "a window run"},
    {"--steps", {headless_job, shot_job}, "--headless or --screenshot"},
    {"--trace-entities", {headless_job, shot_job}, "--trace"},
    {"--size", {shot_job}, "--screenshot"},
    {"--exit-after-steps", {window_job}, "a window run"},
    {"--boards-url", {window_job, job::submit}, "a window run or --submit"},
    {"--window-shot", {window_job}, "a window run with --exit-after-steps"},
    {"--window-text", {window_job}, "a window run"},
};

// The order settles which job wins when a line names several. The jobs that go alone come before
// the runs of the game, so "--check-pack FILE --fullscreen" is a pack check and --fullscreen is
// the option found to be out of place. With no job named it is a window run.
job job_of(const command_line& c) {
    if (c.analyse_attacks) return job::analyse;
    if (!c.check_pack.empty()) return job::check_pack;
    if (c.list_attacks) return job::list;
    if (!c.export_dir.empty()) return job::export_sounds;
    if (!c.submit_file.empty()) return job::submit;
    if (c.headless) return job::headless;
    if (!c.screenshot.empty()) return job::screenshot;
    return job::window;
}

// Asks whether the option was typed, not what it holds, so a --size equal to the default still
// counts.
bool given(const command_line& c, std::string_view option) {
    return std::find(c.given.begin(), c.given.end(), option) != c.given.end();
}

// The first option of the command line that means nothing for the run it asks for, with why.
std::optional<std::string> meaningless(const command_line& c) {
    const job j = job_of(c);
    // These go alone, but for the data folder whose sound files an export takes in.
    if (j == job::analyse || j == job::check_pack || j == job::list || j == job::export_sounds) {
        const char* own = j == job::analyse      ? "--analyse-attacks"
                          : j == job::check_pack ? "--check-pack"
                          : j == job::list       ? "--list-attacks"
                                                 : "--export-sounds";
        // Two pairs are let through: --data-dir with an export, and --pack with the list, which
        // can then name that pack's attacks. "--list-attacks --seed 1" gives "--list-attacks goes
        // alone".
        for (const std::string& o : c.given)
            if (o != own && !(j == job::export_sounds && o == "--data-dir") &&
                !(j == job::list && o == "--pack"))
                return j == job::export_sounds ? std::string(own) + " takes --data-dir alone"
                                               : std::string(own) + " goes alone";
        return std::nullopt;
    }
    // A submission takes the data folder of its player and the service to send to.
    if (j == job::submit) {
        for (const std::string& o : c.given)
            if (o != "--submit" && o != "--data-dir" && o != "--boards-url")
                return std::string("--submit takes --data-dir and --boards-url alone");
        return std::nullopt;
    }
    // For example, "--size 800x600" in a window run finds no window job in its row and gives
    // "--size needs --screenshot".
    for (const option_jobs& row : option_table) {
        if (!given(c, row.option)) continue;
        if (std::find(row.jobs.begin(), row.jobs.end(), j) == row.jobs.end())
            return std::string(row.option) + " needs " + row.otherwise;
    }
    // The table ties an option to jobs; these two depend on another option as well, so they are
    // tested by hand after it.
    if (given(c, "--trace-entities") && c.trace_file.empty())
        return std::string("--trace-entities needs --trace");
    if (given(c, "--window-shot") && !c.exit_after)
        return std::string("--window-shot needs --exit-after-steps");
    return std::nullopt;
}

} // namespace

// Returns at the first fault, so the order of the tests decides which message is seen. The pack
// must be read before the attack is looked up in it, and the size parsed before it is measured
// against the screenshot's limits.
result<checked_command_line> check_command_line(command_line c) {
    checked_command_line checked;
    // A value left empty is none: "--only-attack ''" names no attack.
    if (!c.empty.empty())
        return failure{usage_text(c.empty.front() + " needs a value, and was given an empty one")};
    if (!c.pack_file.empty()) {
        const pack_reading r = read_pack_file(c.pack_file, builtin_pack().get());
        if (!r.read) {
            std::string faults = "gyre: the pack " + c.pack_file + " does not read:\n";
            // Lists all the faults the reader found, one a line, and not just the first.
            for (const pack_error& e : r.errors) faults += describe(e, c.pack_file) + "\n";
            return failure{faults};
        }
        checked.played = r.read;
    }
    if (!c.only_attack.empty()) {
        // The name is looked up in the pack that will be played, which is the built-in one when no
        // --pack is given.
        const pack& p = checked.played ? *checked.played : *builtin_pack();
        const attack* a = p.by_name(c.only_attack);
        if (!a || !practisable(p, *a))
            return failure{"gyre: unknown attack '" + c.only_attack +
                           "' for --only-attack; the attacks are:\n" + practice_list(p)};
        checked.practice = a->name;
    }
    const bool screenshot = !c.screenshot.empty();
    // meaningless() would refuse these too, but later: "--analyse-attacks --headless" would first
    // be told that --steps N is needed, which is no help.
    if (c.analyse_attacks &&
        (c.headless || screenshot || !c.export_dir.empty() || c.autopilot || c.attract))
        return failure{usage_text("--analyse-attacks goes alone")};
    if (c.headless && screenshot)
        return failure{usage_text("--headless and --screenshot do not go together")};
    const bool replay = !c.replay_file.empty();
    // A replay may leave --steps out here; a headless run or a screenshot without one may not.
    if ((c.headless || screenshot) && c.steps == 0 && !replay)
        return failure{usage_text("--steps N is needed")};
    if (!c.headless && !screenshot && c.attract)
        return failure{
            usage_text("--attract is for --headless and --screenshot: a window always has it")};
    if (replay &&
        (c.seed || !c.input_file.empty() || !c.only_attack.empty() || c.autopilot || c.attract))
        return failure{
            usage_text("--replay holds its own seed, input and practice mode: no --seed, --input, "
                       "--only-attack, --autopilot or --attract with it")};
    if (!c.headless && !screenshot && (!c.trace_file.empty() || c.trace_entities))
        return failure{usage_text("--trace needs --headless")};
    if (!c.headless && !c.audio_out.empty())
        return failure{usage_text("--audio-out needs --headless")};
    if (!c.audio_out.empty() && c.steps > most_mixed_steps)
        return failure{
            usage_text("--audio-out holds at most " + std::to_string(most_mixed_steps) + " steps")};
    if ((c.headless || screenshot) && !c.frame_log.empty())
        return failure{usage_text("--frame-log needs a window run")};
    if ((c.headless || screenshot) && c.fps_cap)
        return failure{usage_text("--fps-cap needs a window run")};
    // Run for each screenshot, whether or not --size was typed, because this is also what fills
    // shot_w and shot_h.
    if (screenshot && !parse_size(c.size, checked.shot_w, checked.shot_h))
        return failure{usage_text("--size must be WxH, for example 1920x1080")};
    if (screenshot)
        if (auto fits = check_screenshot_size(checked.shot_w, checked.shot_h); !fits)
            return failure{usage_text(fits.error())};
    // Comes after the tests above so that their more exact messages win where both would refuse
    // the line.
    if (const auto why = meaningless(c)) return failure{usage_text(*why)};
    // The address is parsed here just to refuse a bad one early; boards_link.cpp parses the same
    // text again and counts on it being readable.
    if (!c.boards_url.empty())
        if (auto url = parse_service_address(c.boards_url); !url)
            return failure{usage_text("--boards-url " + c.boards_url + ": " + url.error())};
    // Moved last, since the tests and messages above still read from `c`.
    checked.given = std::move(c);
    return checked;
}

} // namespace gyre
