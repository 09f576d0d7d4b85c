// The pack reader: the built-in pack reads whole, and every kind of fault in a pack file is
// refused at its line with a message that says what was expected and what was found.
#include "attacks/catalogue.h"
#include "attacks/pack_reader.h"
#include <gtest/gtest.h>
#include <string>

namespace gyre {
namespace {

// Other tests edit this text by searching for its exact spelling, such as format = 1 or name =
// "Test", so a change of spacing here breaks them. It ends inside the [pack] table, so a key added
// straight after it belongs to [pack].
const std::string head = R"([pack]
id = "test"
name = "Test"
version = "1"
author = "tests"
format = 1
)";

// The one phase draws "a" and the heartbeat is "beat", so a pack that uses this text must define
// both attacks or be refused for more than the fault under test.
const std::string director = R"(
[director]
heartbeat = "beat"
[[director.phase]]
from = 0
attacks = ["a"]
)";

const std::string heartbeat = R"(
[[attack]]
name = "beat"
moments = [{ at = 0, do = ["particle"] }]
)";

// A pack of the head, the director, the heartbeat and attack "a" with these moments.
std::string with_moments(const std::string& moments) {
    // The heartbeat comes before "a", which makes "a" the second attack, attack[1] in the path of
    // an error. The closing newline lets a caller append another table.
    return head + director + heartbeat + "\n[[attack]]\nname = \"a\"\nmoments = [\n" + moments +
           "\n]\n";
}

// The 1-based line of the first line of text that holds `marker`.
int line_of(const std::string& text, const std::string& marker) {
    // Only the first occurrence counts, so a marker must not appear earlier in the text than the
    // line it is meant to name. A marker that is absent gives -1.
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return -1;
    int line = 1;
    for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
    return line;
}

TEST(pack_reader, the_built_in_pack_reads_whole_with_its_director) {
    const pack_reading r = read_pack(builtin_pack_text(), "gyre.gyre-pack");
    for (const pack_error& e : r.errors) ADD_FAILURE() << describe(e, "gyre.gyre-pack");
    ASSERT_TRUE(r.read);
    EXPECT_EQ(r.read->info.id, "gyre");
    EXPECT_EQ(r.read->hash, pack_hash(builtin_pack_text()));
    ASSERT_NE(r.read->director.heartbeat, nullptr);
    EXPECT_FALSE(r.read->director.phases.empty());
    // Addresses are compared, not names: a phase must point at the attacks this pack itself holds,
    // so that what it draws and what by_name finds are one object.
    for (const pack_phase& p : r.read->director.phases)
        for (const attack* a : p.draws) EXPECT_EQ(r.read->by_name(a->name), a);
}

TEST(pack_reader, a_small_pack_reads_and_its_repetitions_expand) {
    // The first moment leaves out the launch distance and gives two angular speeds; the second
    // repeats itself with every and count. Both short forms must be written out in full by the
    // reader.
    const std::string text = with_moments(
        R"(  { at = 0, do = [{ launch = "projectile_rotator", angles = [0, 90], d_speed = 4, a_speed = [0.2, -0.2] }] },
  { at = 10, every = 5, count = 3, do = ["turn", { ring = [0, 120], speed = 3, aim = "marker" }] },)");
    const pack_reading r = read_pack(text, "t.gyre-pack");
    for (const pack_error& e : r.errors) ADD_FAILURE() << describe(e, "t.gyre-pack");
    ASSERT_TRUE(r.read);
    const attack& a = *r.read->by_name("a");
    // One plain moment and three repetitions make four.
    ASSERT_EQ(a.moments.size(), 4u);
    // One launch for each angular speed, in order, each over the whole list.
    ASSERT_EQ(a.moments[0].ops.size(), 2u);
    // std::get throws if the operation is of another type, so a wrong expansion fails the test
    // here instead of being misread.
    const auto& first = std::get<polar_launch>(a.moments[0].ops[0]);
    const auto& second = std::get<polar_launch>(a.moments[0].ops[1]);
    // The pair [0, 90] is a start and a step, not two angles. It runs on up to but not including
    // 360, which gives four values.
    EXPECT_EQ(first.angles, (std::vector<double>{0, 90, 180, 270}));
    // a_speed is expected as the last field of the launch, which is why back() is enough to tell
    // the two launches apart.
    EXPECT_EQ(first.fields.back().value, 0.2);
    EXPECT_EQ(second.fields.back().value, -0.2);
    EXPECT_EQ(first.distance, emission_radius);
    for (std::size_t i = 1; i < 4; ++i) {
        // The repetitions fall at 10, 15 and 20 for i = 1, 2 and 3, as moment 0 is the plain one.
        EXPECT_EQ(a.moments[i].offset, 10 + 5 * static_cast<int>(i - 1));
        // Index 1 skips the "turn" that comes first in the same list. The ring's step of 120 gives
        // 0, 120 and 240, hence three angles.
        const auto& ring = std::get<ring_emission>(a.moments[i].ops[1]);
        EXPECT_EQ(ring.base, base_angle::marker);
        EXPECT_EQ(ring.angles.size(), 3u);
    }
    // The pack holds two attacks, but "beat" is the director's heartbeat and is left out of what
    // can be played.
    EXPECT_EQ(r.read->playable(), std::vector<const attack*>{&a});
}

TEST(pack_reader, every_kind_of_fault_is_refused_at_its_line_with_what_was_expected) {
    struct row {
        const char* what;
        std::string text;
        std::string marker; // the text on the line the fault is at
        std::string message;
    };
    std::string newer = head;
    // The 10 is the length of "format = 1", so the key is swapped in place and the lines after it
    // keep their numbers.
    newer.replace(newer.find("format = 1"), 10, "format = 2");
    // Two rows tell the limits apart. A step of 0.1 gives 3600 angles, over the 1440 a list may
    // have. A step of 0.5 gives 720, which a list may have, but two such rings launch 1440 in one
    // step, over 1000. In the row with two keys that are one, the first is spelled with the letter
    // and the second with a TOML escape, so they match only once the escape is read.
    const row rows[] = {
        {"an unknown operation", with_moments(R"(  { at = 0, do = ["explode"] },)"), "explode",
         "unknown operation \"explode\""},
        {"an unknown kind",
         with_moments(R"(  { at = 0, do = [{ launch = "projectile_basic", angles = [0, 90] }] },)"),
         "projectile_basic", "unknown kind \"projectile_basic\""},
        {"an unknown sound", with_moments(R"(  { at = 0, do = [{ sound = "boom" }] },)"), "boom",
         "unknown sound \"boom\""},
        {"an unknown field",
         with_moments(
             R"(  { at = 0, do = [{ launch = "projectile_rotator", angles = [0, 90], zoom = 1 }] },)"),
         "zoom", "unknown key"},
        {"a shooting field on a rotator",
         with_moments(
             R"(  { at = 0, do = [{ launch = "projectile_rotator", angles = [0, 90], sh_speed = 1 }] },)"),
         "sh_speed", "projectile_generator_1's only"},
        {"an offset that goes backwards",
         with_moments("  { at = 50, do = [\"particle\"] },\n  { at = 10, do = [\"particle\"] },"),
         "at = 10", "not after the one before it, at step 50"},
        {"a moment outside the director's window",
         with_moments(R"(  { at = 400, do = ["particle"] },)"), "at = 400",
         "outside the director's window"},
        {"a number out of range",
         with_moments(R"(  { at = 0, do = [{ ring = [0, 30], speed = 100 }] },)"), "speed = 100",
         "expected a number from -64 to 64, found 100"},
        {"a number that is not finite",
         with_moments(R"(  { at = 0, do = [{ ring = [0, 30], speed = nan }] },)"), "speed = nan",
         "expected a finite number"},
        {"a count without every", with_moments(R"(  { at = 0, count = 3, do = ["particle"] },)"),
         "count = 3", "needs every"},
        {"too many angles in a list",
         with_moments(R"(  { at = 0, do = [{ ring = [0, 0.1], speed = 4 }] },)"), "0.1",
         "more than the limit of 1440 angles"},
        {"too many projectiles in one step",
         with_moments(
             R"(  { at = 0, do = [{ ring = [0, 0.5], speed = 4 }, { ring = [0, 0.5], speed = 3 }] },)"),
         "ring = [0, 0.5]", "more than the limit of 1000"},
        {"a phase with no attacks", head + R"(
[director]
heartbeat = "beat"
[[director.phase]]
from = 0
attacks = []
)" + heartbeat,
         "attacks = []", "expected a list of one or more attack names, found an empty list"},
        {"a phase that names no attack of the pack", head + R"(
[director]
heartbeat = "beat"
[[director.phase]]
from = 0
attacks = ["nowhere"]
)" + heartbeat,
         "nowhere", "no attack \"nowhere\" in the pack"},
        {"a name repeated", with_moments(R"(  { at = 0, do = ["particle"] },)") + heartbeat, "",
         "the name \"beat\" is an attack's already"},
        {"a newer format", newer + director + heartbeat, "format = 2",
         "newer than this game reads"},
        {"no [pack] table", director + heartbeat, "", "missing the [pack] table"},
        {"not TOML", head + "id = = 3\n", "id = = 3", "not TOML"},
        // Letters beyond ASCII where a space may stand, and keys spelled with them.
        {"a letter after a value", head + "description = \"x\" \u00e9\n" + director + heartbeat,
         "description", "saw '\u00e9'"},
        {"a letter in a key", head + "\"\u043a\u043b\u044e\u0447\" = 1\n" + director + heartbeat,
         "\u043a", "unknown key"},
        {"two keys that are one", head + "\"\u00e9\" = 1\n\"\\u00e9\" = 2\n" + director + heartbeat,
         "\"\u00e9\" = 1", "defined twice"},
        {"a character of the reader's own plane",
         head + "description = \"\U00100041\"\n" + director + heartbeat, "description",
         "U+100041 is a private-use character"},
        {"an escape into the reader's own plane",
         head + "description = \"\\U00100041\"\n" + director + heartbeat, "description",
         "escapes a private-use character"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const pack_reading got = read_pack(r.text, "t.gyre-pack");
        EXPECT_FALSE(got.read);
        // The messages below use errors.front(), so the test has to stop here if the list is
        // empty.
        ASSERT_FALSE(got.errors.empty());
        bool found = false;
        for (const pack_error& e : got.errors)
            found = found || e.message.find(r.message) != std::string::npos;
        // Any of the errors may carry the message, since one fault can bring others with it and
        // the expected one need not be the first.
        EXPECT_TRUE(found) << describe(got.errors.front(), "t.gyre-pack");
        // Two rows have no marker. A missing table has no line to point at, and the repeated name
        // stands in the text twice, where line_of would find only the first. For these the message
        // alone is checked.
        if (r.marker.empty()) continue;
        const int want = line_of(r.text, r.marker);
        bool at_line = false;
        // Line and message must match in the same error; the right text at one line and another
        // error at the wanted line do not add up to a pass.
        for (const pack_error& e : got.errors)
            at_line = at_line || (e.line == want && e.message.find(r.message) != std::string::npos);
        EXPECT_TRUE(at_line) << "expected at line " << want << ", got "
                             << describe(got.errors.front(), "t.gyre-pack");
    }
}

TEST(pack_reader, every_fault_of_a_file_is_named_in_line_order_with_file_line_and_column) {
    // Each of the three moments has one fault of a different kind, so the reader must go on past
    // the first to report the others.
    const std::string text = with_moments(R"(  { at = 0, do = [{ sound = "boom" }] },
  { at = 5, do = ["explode"] },
  { at = 9, do = [{ ring = [0, 30], speed = 1e9 }] },)");
    const pack_reading r = read_pack(text, "mine.gyre-pack");
    // Exactly three errors, so no fault may be reported twice or bring a second error with it. The
    // indexing below relies on this too.
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0].line, line_of(text, "boom"));
    EXPECT_EQ(r.errors[1].line, line_of(text, "explode"));
    EXPECT_EQ(r.errors[2].line, line_of(text, "1e9"));
    const std::string first = describe(r.errors[0], "mine.gyre-pack");
    // rfind with a start position of 0 can match only at the beginning, so this asks whether the
    // text starts with the file name and line.
    EXPECT_EQ(first.rfind("mine.gyre-pack:" + std::to_string(r.errors[0].line) + ":", 0), 0u)
        << first;
    // The path counts from 0, so attack[1] is "a", as the heartbeat is written before it.
    EXPECT_NE(first.find("attack[1].moments[0].do[0].sound"), std::string::npos) << first;
}

TEST(pack_reader, text_in_any_script_reads_back_as_written_and_is_measured_in_its_own_bytes) {
    std::string text = with_moments(R"(  { at = 0, do = ["particle"] },)");
    text.replace(text.find("name = \"Test\""), 13, "name = \"Gyr\u00e9 \u6f22\u5b57 \U0001f300\"");
    // The name goes in a basic string and the author in a literal one, so both kinds of TOML
    // quoting are covered. The author ends in a no-break space, which must not be trimmed away.
    text.replace(text.find("author = \"tests\""), 16, "author = '\u0417\u043e\u044f \u00a0'");
    // A line-ending backslash in a multi-line string, then a letter where it looks for spaces.
    text += "\n[lists]\n\"\u00e0\" = [0, 90]\n";
    // The key goes in just before format so that it lands in the [pack] table; added at the end it
    // would fall under [lists]. The backslash removes the line break and the three spaces after
    // it, leaving one space between the two words.
    text.insert(text.find("format"), "description = \"\"\"Pl\u00fb \\\n   \u00e9t\u00e9\"\"\"\n");
    const pack_reading r = read_pack(text, "t.gyre-pack");
    for (const pack_error& e : r.errors) ADD_FAILURE() << describe(e, "t.gyre-pack");
    ASSERT_TRUE(r.read);
    EXPECT_EQ(r.read->info.name, "Gyr\u00e9 \u6f22\u5b57 \U0001f300");
    EXPECT_EQ(r.read->info.author, "\u0417\u043e\u044f \u00a0");
    EXPECT_EQ(r.read->info.description, "Pl\u00fb \u00e9t\u00e9");
    // 32 two-byte letters are 64 bytes, the longest author; one more is too long.
    std::string longest = with_moments(R"(  { at = 0, do = ["particle"] },)");
    std::string author;
    for (int i = 0; i < 32; ++i) author += "\u00e9";
    // The 7 covers "tests" with its two quotes, so the new author has to bring its own.
    longest.replace(longest.find("\"tests\""), 7, "\"" + author + "\"");
    EXPECT_TRUE(read_pack(longest, "t.gyre-pack").read);
    // One more letter at the front makes 33 letters and 66 bytes. The message is expected to count
    // bytes, not letters.
    longest.insert(longest.find(author), "\u00e9");
    const pack_reading over = read_pack(longest, "t.gyre-pack");
    ASSERT_EQ(over.errors.size(), 1u);
    EXPECT_EQ(over.errors[0].message, "expected at most 64 bytes, found 66");
}

TEST(pack_reader, a_file_over_the_size_limit_is_refused_unread) {
    // The '#' run alone is as long as the limit, so the head puts the text over it by its own
    // length.
    const std::string big = head + std::string(pack_limits::file_bytes, '#');
    const pack_reading r = read_pack(big, "big.gyre-pack");
    // A single error is expected, though this text has no director or attacks either: the size is
    // settled before the content is looked at.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].message.find("limit of " + std::to_string(pack_limits::file_bytes)),
              std::string::npos);
}

TEST(pack_reader, a_pack_without_a_director_plays_the_built_in_one_with_its_attacks) {
    // There is no [director] table here, and the third argument of read_pack supplies the pack to
    // take one from.
    const std::string text = head + R"(
[[attack]]
name = "mine"
moments = [{ at = 0, do = [{ ring = [0, 30], speed = 4 }] }]
)";
    const pack_reading r = read_pack(text, "t.gyre-pack", builtin_pack().get());
    for (const pack_error& e : r.errors) ADD_FAILURE() << describe(e, "t.gyre-pack");
    ASSERT_TRUE(r.read);
    EXPECT_NE(r.read->by_name("mine"), nullptr);
    ASSERT_NE(r.read->director.heartbeat, nullptr);
    // Names are compared because the heartbeat may be a copy at another address than the built-in
    // one.
    EXPECT_EQ(r.read->director.heartbeat->name, title_heartbeat().name);
    ASSERT_EQ(r.read->director.phases.size(), builtin_pack()->director.phases.size());
    // The built-in director's attacks are the pack's own copies.
    for (const pack_phase& p : r.read->director.phases)
        for (const attack* a : p.draws) EXPECT_EQ(r.read->by_name(a->name), a);
}

} // namespace
} // namespace gyre
