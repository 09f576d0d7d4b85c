// The options and controls as the settings file keeps them: what reads, what falls back with a
// warning, and what a change writes.
#include "settings/controls.h"
#include "settings/keys.h"
#include "settings/options.h"
#include "settings/settings_file.h"
#include "support/fixture.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace gyre {
namespace {

using testing::memory_storage;

// Counts newline characters, so it gives the number of warnings as long as each ends in exactly
// one newline; a last line without one would not be counted.
std::size_t lines(const std::string& s) {
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

TEST(options, stored_values_read_or_fall_back_with_one_warning_naming_them) {
    const struct {
        option o;
        const char* stored;
        int want;
        bool warned;
    } cases[] = {
        {option::volume, "55", 55, false},
        {option::volume, " 70 ", 70, false},
        {option::volume, "54.6", 55, false},
        {option::volume, "0", 0, false},
        {option::volume, "100", 100, false},
        {option::volume, "101", 100, true},
        {option::volume, "-5", 100, true},
        {option::volume, "loud", 100, true},
        {option::volume, "", 100, true},
        {option::music_volume, "30", 30, false},
        {option::effects_volume, "nan", 100, true},
        {option::reduced_flashing, "1", 1, false},
        {option::reduced_flashing, "0", 0, false},
        {option::reduced_flashing, "2", 0, true},
        {option::fixed_view, "yes", 0, true},
        {option::fixed_view, "1.0", 1, false},
        {option::fullscreen, "0.5", 0, true},
        // One grammar: plain decimals, judged by their digits, within the range.
        {option::volume, "0x32", 100, true},
        {option::volume, "1e-400", 100, true},
        {option::volume, "1e2", 100, true},
        {option::volume, "+5", 100, true},
        {option::volume, ".5", 100, true},
        {option::volume, "5.", 100, true},
        {option::volume, "inf", 100, true},
        {option::volume, "0050", 50, false},
        {option::volume, "-0", 0, false},
        {option::volume, "-0.5", 100, true},
        {option::volume, "100.0000000000000000001", 100, true},
        {option::volume, "99.99999999999999999", 100, false},
        {option::fullscreen, "0.9999999999999999999", 0, true},
        {option::fullscreen, "1.0000000000000000001", 0, true},
        {option::fullscreen, "0x1", 0, true},
        {option::fullscreen, "1e0", 0, true},
        {option::fullscreen, "001.000", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(info(c.o).key) + "=" + c.stored);
        memory_storage storage;
        storage.texts[std::string(options_section) + "/" + std::string(info(c.o).key)] = c.stored;
        std::ostringstream warnings;
        const game_options got = read_options(storage, &warnings);
        EXPECT_EQ(got[c.o], c.want);
        EXPECT_EQ(lines(warnings.str()), c.warned ? 1u : 0u) << warnings.str();
        if (c.warned) {
            EXPECT_NE(warnings.str().find(std::string(info(c.o).key)), std::string::npos);
            EXPECT_NE(warnings.str().find(std::string("\"") + c.stored + "\""), std::string::npos);
        }
        // Every other option keeps its default, and reading writes nothing.
        for (std::size_t i = 0; i < option_count; ++i) {
            if (static_cast<option>(i) == c.o) continue;
            EXPECT_EQ(got.values[i], info(static_cast<option>(i)).fallback);
        }
        EXPECT_EQ(storage.writes, 0);
    }
}

TEST(options, a_file_without_them_gives_full_sound_and_every_switch_off) {
    memory_storage storage;
    std::ostringstream warnings;
    const game_options got = read_options(storage, &warnings);
    // Ties two sources of defaults together: a default-constructed game_options and the fallbacks
    // read_options uses when nothing is stored. Changing one without the other fails here.
    EXPECT_EQ(got, game_options{});
    EXPECT_EQ(got[option::volume], 100);
    EXPECT_FALSE(got.on(option::reduced_flashing));
    EXPECT_TRUE(warnings.str().empty());
}

// A key's name as the tests spell it, through the game's own names.
const game_key_names names;

// Fills the places from the front and leaves the rest value-initialized, which is how an empty
// place looks, so keys_of({}) is an action with no key. The index is not checked: pass no more
// codes than an action has places.
action_keys keys_of(std::initializer_list<key_code> k) {
    action_keys out{};
    std::size_t i = 0;
    for (key_code c : k) out[i++] = c;
    return out;
}

TEST(controls, a_list_of_key_names_reads_or_says_why_not) {
    const struct {
        const char* text;
        std::optional<action_keys> want;
        const char* why; // a part of the reason
    } cases[] = {
        {"Left, A", keys_of({keys::left, keys::a}), ""},
        {"left,a", keys_of({keys::left, keys::a}), ""},
        {"  Escape  ", keys_of({keys::escape}), ""},
        {"Keypad Enter, Space", keys_of({keys::keypad_enter, keys::space}), ""},
        {"", std::nullopt, "no key"},
        {"A,,B", std::nullopt, "no key"},
        {"A,", std::nullopt, "no key"},
        {"A, B, D", std::nullopt, "more than 2"},
        {"Nokey", std::nullopt, "\"Nokey\""},
        {"R", std::nullopt, "own meaning"},
        {"Left, Backspace", std::nullopt, "own meaning"},
        {"A, a", std::nullopt, "twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = parse_action_keys(c.text, names);
        ASSERT_EQ(got.ok(), c.want.has_value()) << (got ? "" : got.error());
        if (got) {
            EXPECT_EQ(*got, *c.want);
        } else {
            EXPECT_NE(got.error().find(c.why), std::string::npos) << got.error();
        }
    }
}

TEST(controls, stored_lists_take_their_keys_first_and_defaults_fill_in_the_rest) {
    const struct {
        const char* what;
        std::map<std::string, std::string> stored; // action key to text
        controls want;
        std::size_t warnings;
    } cases[] = {
        {"nothing stored", {}, default_controls(), 0},
        {"pause on Q alone",
         {{"pause", "Q"}},
         [] {
             controls c = default_controls();
             c.of(action::pause) = keys_of({'q'});
             return c;
         }(),
         0},
        {"left takes D from right's defaults",
         {{"left", "D"}},
         [] {
             controls c = default_controls();
             c.of(action::left) = keys_of({keys::d});
             c.of(action::right) = keys_of({keys::right});
             return c;
         }(),
         0},
        {"right takes what left has: right falls back, less that key",
         {{"left", "Left, Space"}, {"right", "Space"}},
         [] {
             controls c = default_controls();
             c.of(action::left) = keys_of({keys::left, keys::space});
             c.of(action::start) = keys_of({keys::enter});
             return c;
         }(),
         1},
        {"an unreadable list falls back", {{"start", "Return, Space, Tab"}}, default_controls(), 1},
        // A list that would leave an action without a key is refused, its defaults kept.
        {"every default of left taken by pause", {{"pause", "Left, A"}}, default_controls(), 1},
        {"every default of pause taken by left", {{"left", "Escape, P"}}, default_controls(), 1},
        {"one of pause's defaults taken by left: pause keeps the other",
         {{"left", "Escape"}},
         [] {
             controls c = default_controls();
             c.of(action::left) = keys_of({keys::escape});
             c.of(action::pause) = keys_of({keys::p});
             return c;
         }(),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        memory_storage storage;
        for (const auto& [key, text] : c.stored)
            storage.texts[std::string(controls_section) + "/" + key] = text;
        std::ostringstream warnings;
        const controls got = read_controls(storage, names, &warnings);
        for (std::size_t a = 0; a < action_count; ++a)
            EXPECT_EQ(got.keys[a], c.want.keys[a]) << action_key(static_cast<action>(a));
        EXPECT_EQ(lines(warnings.str()), c.warnings) << warnings.str();
        EXPECT_EQ(storage.writes, 0);
    }
}

TEST(controls, binding_moves_a_key_between_places_and_never_leaves_an_action_without_one) {
    const struct {
        const char* what;
        action a;
        std::size_t slot;
        key_code k;
        bool done;
        action_keys left, right; // afterwards
    } cases[] = {
        {"a new key in the second place", action::left, 1, 'q', true, keys_of({keys::left, 'q'}),
         keys_of({keys::right, keys::d})},
        {"a key of another action swaps with this place's", action::left, 1, keys::d, true,
         keys_of({keys::left, keys::d}), keys_of({keys::right, keys::a})},
        {"within one action the two places swap", action::left, 0, keys::a, true,
         keys_of({keys::a, keys::left}), keys_of({keys::right, keys::d})},
        {"the same key again changes nothing", action::left, 0, keys::left, true,
         keys_of({keys::left, keys::a}), keys_of({keys::right, keys::d})},
        {"a fixed key is refused", action::left, 0, keys::r, false, keys_of({keys::left, keys::a}),
         keys_of({keys::right, keys::d})},
        {"the screenshot key is refused", action::right, 1, keys::f12, false,
         keys_of({keys::left, keys::a}), keys_of({keys::right, keys::d})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controls k = default_controls();
        EXPECT_EQ(k.bind(c.a, c.slot, c.k), c.done);
        EXPECT_EQ(k.of(action::left), c.left);
        EXPECT_EQ(k.of(action::right), c.right);
        EXPECT_EQ(k.of(action::pause), default_controls().of(action::pause));
    }
    // The only key of an action cannot go to an empty place elsewhere: it would keep none.
    controls k = default_controls();
    k.of(action::pause) = keys_of({'q'});
    k.of(action::left) = keys_of({keys::left});
    EXPECT_FALSE(k.bind(action::left, 1, 'q'));
    EXPECT_EQ(k.of(action::pause), keys_of({'q'}));
    EXPECT_EQ(k.of(action::left), keys_of({keys::left}));
    // Into a taken place it swaps.
    EXPECT_TRUE(k.bind(action::left, 0, 'q'));
    EXPECT_EQ(k.of(action::pause), keys_of({keys::left}));
    k = default_controls();
    // Clearing: the second place goes, the last key stays.
    EXPECT_TRUE(k.clear(action::left, 1));
    EXPECT_EQ(k.of(action::left), keys_of({keys::left}));
    EXPECT_FALSE(k.clear(action::left, 0));
    EXPECT_TRUE(k.clear(action::right, 0));
    EXPECT_EQ(k.of(action::right), keys_of({keys::d}));
}

// Writes the lists of all the actions, so that nothing in the comparison is filled in from
// defaults, and the empty warnings show that the written form is one the reader accepts in full.
TEST(controls, written_lists_read_back_as_they_were) {
    memory_storage storage;
    controls k = default_controls();
    ASSERT_TRUE(k.bind(action::pause, 1, keys::keypad_enter));
    for (std::size_t a = 0; a < action_count; ++a)
        ASSERT_TRUE(write_action_keys(storage, names, k, static_cast<action>(a)));
    EXPECT_EQ(storage.texts.at("controls/pause"), "Escape, Keypad Enter");
    EXPECT_EQ(storage.texts.at("controls/left"), "Left, A");
    std::ostringstream warnings;
    EXPECT_EQ(read_controls(storage, names, &warnings), k);
    EXPECT_TRUE(warnings.str().empty());
}

// A settings file on disk in a scratch folder of its own.
struct stored_settings : ::testing::Test {
    // The process id and the test's name keep runs side by side and tests of one run out of each
    // other's folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("gyre-options-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // Clears whatever an earlier process with the same id may have left, so the test starts
        // from an empty folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Opens the file anew on each call and in binary, so it returns the bytes on disk at that
    // moment and can be compared exactly.
    std::string text() const {
        std::ifstream in(dir / settings_file_name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(stored_settings, an_odd_value_is_never_written_back_and_a_change_writes_its_own_key) {
    const std::string original = "[general]\nhiscore=12\n\n[options]\nvolume=loud\n"
                                 "fixed_view=1\n\n[controls]\nleft=Nokey\n";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before settings_file opens the folder.
    std::ofstream(dir / settings_file_name, std::ios::binary) << original;
    settings_file file(dir);
    std::ostringstream warnings;
    const game_options o = read_options(file, &warnings);
    // Called for its warning alone: left=Nokey adds the second line to the one volume=loud gave in
    // the same stream.
    read_controls(file, names, &warnings);
    EXPECT_EQ(o[option::volume], 100);
    EXPECT_TRUE(o.on(option::fixed_view));
    EXPECT_EQ(lines(warnings.str()), 2u) << warnings.str();
    EXPECT_EQ(text(), original) << "reading rewrote the file";

    // A change of another option writes that key alone; the odd ones stay as they were, to
    // the byte.
    ASSERT_TRUE(write_option(file, option::reduced_flashing, 1));
    const std::string after = text();
    // The newlines on both sides pin the whole line, so an added space or a changed value would
    // fail too.
    EXPECT_NE(after.find("\nvolume=loud\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\nleft=Nokey\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\nhiscore=12\n"), std::string::npos) << after;
    // A second settings_file on the same folder has to get the new value from disk, not from
    // anything the first one holds in memory.
    settings_file again(dir);
    std::ostringstream quiet;
    EXPECT_TRUE(read_options(again, &quiet).on(option::reduced_flashing));
}

TEST_F(stored_settings, a_warning_names_the_file_and_line_and_cuts_a_long_value) {
    const std::string huge(1'000'000, 'x'); // a megabyte, in a file the game still reads whole
    std::ofstream(dir / settings_file_name, std::ios::binary)
        << "[general]\nhiscore=12\n\n[options]\nvolume=" << huge << "\nfullscreen=2\n"
        << "\n[controls]\nleft=Escape, P\n";
    settings_file file(dir);
    std::ostringstream warnings;
    read_options(file, &warnings);
    const controls k = read_controls(file, names, &warnings);
    EXPECT_EQ(k, default_controls()) << "the list that took pause's keys is refused";
    const std::string said = warnings.str();
    ASSERT_EQ(lines(said), 3u) << said.substr(0, 2000);
    std::istringstream in(said);
    std::vector<std::string> line(3);
    for (std::string& l : line) std::getline(in, l);
    const std::string place = (dir / settings_file_name).string();
    EXPECT_EQ(line[0].rfind("gyre: " + place + " line 5: [options] volume = \"xxx", 0), 0u)
        << line[0].substr(0, 300);
    EXPECT_LT(line[0].size(), 300u) << "the value was echoed whole";
    EXPECT_NE(line[0].find("(1000000 bytes)"), std::string::npos) << line[0].substr(0, 300);
    EXPECT_EQ(line[1],
              "gyre: " + place + " line 6: [options] fullscreen = \"2\" is not 0 or 1; using 0");
    EXPECT_EQ(line[2], "gyre: " + place +
                           " line 9: [controls] left = \"Escape, P\" would leave pause without "
                           "a key; using the default keys");
}

} // namespace
} // namespace gyre
