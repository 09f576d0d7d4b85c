// One number grammar for every line format: an odd number reads the same, or is refused the
// same, in an input script, a replay's events and a replay's header; and the line reader's
// own rules (comments, blank lines, steps in order) hold for each format.
#include "replay/replay.h"
#include "scripts/frame_script.h"
#include "scripts/input_script.h"
#include "scripts/line_reader.h"
#include "support/fixture.h"
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace gyre {
namespace {

const game_key_names names;

// A word, the whole number it is (if it is one) and the real it is (if it is one).
struct odd_number {
    const char* word;
    std::optional<std::uint64_t> whole;
    std::optional<double> real;
};

// The edges of the grammar. 18446744073709551616 is 2^64, one more than 64 bits hold, so it is no
// whole number but still a real. A leading plus, hexadecimal, infinities, a value too large for a
// double and digits outside ASCII are refused for both kinds.
const odd_number odd_numbers[] = {
    {"42", 42, 42.0},
    {"007", 7, 7.0},
    {"0", 0, 0.0},
    {"999999999999999999", 999'999'999'999'999'999, 999'999'999'999'999'999.0},
    {"1000000000000000000", 1'000'000'000'000'000'000, 1e18},
    {"18446744073709551616", std::nullopt, 18446744073709551616.0},
    {"+2000", std::nullopt, std::nullopt},
    {"-12", std::nullopt, -12.0},
    {"-0", std::nullopt, -0.0},
    {"1.5", std::nullopt, 1.5},
    {".5", std::nullopt, 0.5},
    {"5.", std::nullopt, 5.0},
    {"-.25", std::nullopt, -0.25},
    {"1e3", std::nullopt, 1000.0},
    {"2E-2", std::nullopt, 0.02},
    {"0.1", std::nullopt, 0.1},
    {"1e", std::nullopt, std::nullopt},
    {"0x10", std::nullopt, std::nullopt},
    {"inf", std::nullopt, std::nullopt},
    {"-nan", std::nullopt, std::nullopt},
    {"1e999", std::nullopt, std::nullopt},
    {"12a", std::nullopt, std::nullopt},
    {"1,5", std::nullopt, std::nullopt},
    {"٣", std::nullopt, std::nullopt},
};

// A reader of one place in one format: the number it read from the word there, or nothing
// when the text was refused. A place takes either whole numbers (steps, counts) or reals,
// and perhaps only some of them.
struct reader {
    const char* where;
    std::function<std::optional<std::uint64_t>(const std::string&)> whole;
    std::function<std::optional<double>(const std::string&)> real;
    std::function<bool(std::uint64_t)> whole_range = [](std::uint64_t) { return true; };
    std::function<bool(double)> real_range = [](double) { return true; };
};

const std::string header = "# gyre-replay 1\n# version 0.1.0\n";
// Zero is a good whole number but no step, so the places that read a step must refuse it although
// the grammar takes it.
const auto steps = [](std::uint64_t v) { return v >= 1 && v <= largest_step; };

const reader readers[] = {
    {"an input script's step",
     [](const std::string& w) -> std::optional<std::uint64_t> {
         const auto r = parse_input_script(w + " button down\n", names);
         if (!r) return std::nullopt;
         return r->front().step;
     },
     nullptr, steps},
    {"an input script's pointer", nullptr,
     [](const std::string& w) -> std::optional<double> {
         // This reader puts the word in x and the replay's pointer reader puts it in y, so both
         // coordinates are tried between them.
         const auto r = parse_input_script("1 pointer " + w + " 0\n", names);
         if (!r) return std::nullopt;
         return r->front().pointer.x;
     }},
    {"an input script's stick", nullptr,
     [](const std::string& w) -> std::optional<double> {
         // The stick takes only -1 to 1, so 42 or 1.5 must be refused here although the other real
         // readers accept them.
         const auto r = parse_input_script("1 pad axis leftx " + w + "\n", names);
         if (!r) return std::nullopt;
         return r->front().value;
     },
     nullptr, [](double v) { return v >= -1 && v <= 1; }},
    {"a replay event's step",
     [](const std::string& w) -> std::optional<std::uint64_t> {
         const auto r = parse_replay_events(w + " button down\n");
         if (!r) return std::nullopt;
         return r->front().step;
     },
     nullptr, steps},
    {"a replay event's pointer", nullptr,
     [](const std::string& w) -> std::optional<double> {
         const auto r = parse_replay_events("1 pointer 0 " + w + "\n");
         if (!r) return std::nullopt;
         return r->front().pointer.y;
     }},
    {"a replay's seed",
     [](const std::string& w) -> std::optional<std::uint64_t> {
         // The lines after the seed complete the replay, so a refusal can only be due to the word.
         // A seed has no range of its own: 0 is accepted as well as 10^18.
         const auto r = parse_replay(header + "# seed " + w + "\n# run 2 90\n# score 1\n# end\n");
         if (!r) return std::nullopt;
         return r->seed;
     },
     nullptr},
    {"a replay's stored setting", nullptr,
     [](const std::string& w) -> std::optional<double> {
         const auto r = parse_replay(header + "# seed 1\n# stored general hiscore " + w +
                                     "\n# run 2 90\n# score 1\n# end\n");
         if (!r) return std::nullopt;
         return r->stored.front().value;
     }},
};

TEST(line_reader, every_reader_reads_an_odd_number_as_the_one_grammar_does_or_refuses_it) {
    for (const reader& r : readers) {
        for (const odd_number& n : odd_numbers) {
            SCOPED_TRACE(std::string(r.where) + ": '" + n.word + "'");
            if (r.whole) {
                // The test works in both directions: a word must be read if the grammar and the
                // place's range allow it, and refused otherwise. The value is looked at only after
                // the check that there is one.
                const bool takes = n.whole && r.whole_range(*n.whole);
                const auto got = r.whole(n.word);
                ASSERT_EQ(got.has_value(), takes);
                if (got) {
                    EXPECT_EQ(*got, *n.whole);
                }
            } else {
                const bool takes = n.real && r.real_range(*n.real);
                const auto got = r.real(n.word);
                ASSERT_EQ(got.has_value(), takes);
                if (!got) continue;
                EXPECT_EQ(*got, *n.real);
                // Minus zero equals zero, so the comparison above would let a lost sign through
                // for the word -0.
                EXPECT_EQ(std::signbit(*got), std::signbit(*n.real));
            }
        }
    }
}

TEST(line_reader, lines_pass_over_comments_and_blanks_and_keep_their_numbers_and_order) {
    const auto lines = read_step_lines(
        "# a comment\n\n  3 key left down # held\n\t\r\n3 pointer 1 2\r\n9 x\n", "test");
    ASSERT_TRUE(lines) << lines.error();
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ((*lines)[0].number, 3);
    EXPECT_EQ((*lines)[0].step, 3u);
    EXPECT_EQ((*lines)[0].words, (std::vector<std::string>{"key", "left", "down"}));
    EXPECT_EQ((*lines)[1].words, (std::vector<std::string>{"pointer", "1", "2"}));
    EXPECT_EQ((*lines)[2].number, 6);
    EXPECT_EQ((*lines)[2].step, 9u);
}

TEST(line_reader, a_bad_line_is_named_alike_in_every_format) {
    // The events themselves are valid in both formats, so only the rules about steps can fail. The
    // comment in the last case is cut off first, which leaves the step alone, as in the case
    // before it.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"0 button down\n", "line 1: '0' is not a step number (1 or more)"},
        {"\n+5 button down\n", "line 2: '+5' is not a step number (1 or more)"},
        {"5 button down\n4 button up\n", "line 2: step 4 comes before step 5"},
        {"5\n", "line 1: an event is missing after the step"},
        {"5 # nothing after it\n", "line 1: an event is missing after the step"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto script = parse_input_script(c.text, names);
        const auto events = parse_replay_events(c.text, "replay");
        const auto lines = read_step_lines(c.text, "lines");
        ASSERT_FALSE(script);
        ASSERT_FALSE(events);
        ASSERT_FALSE(lines);
        // The whole message is compared: the three differ only in the name in front, which the
        // input script sets itself and the other two are given by the caller.
        EXPECT_EQ(script.error(), std::string("input script ") + c.says);
        EXPECT_EQ(events.error(), std::string("replay ") + c.says);
        EXPECT_EQ(lines.error(), std::string("lines ") + c.says);
    }
}

} // namespace
} // namespace gyre
