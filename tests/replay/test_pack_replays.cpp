// Runs in packs: a replay names its pack by id and content hash and plays only against that
// pack, and each pack keeps its record apart from the built-in game's.
#include "attacks/pack_reader.h"
#include "replay/replay.h"
#include "settings/keys.h"
#include "settings/pack_records.h"
#include "support/fixture.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

// Builds a small pack from text, stamps a hand-made replay with its id and hash, and matches that
// replay against the same pack, a changed one and none. Another speed gives a pack of the same id
// with a different hash. The header test damages the pack line of a written replay and looks for
// the reason in the parse error. The records test lets three storages share one in-memory file and
// checks where a high score lands.
std::string pack_text(const std::string& speed) {
    return R"([pack]
id = "mine"
name = "Mine"
version = "1"
author = "tests"
format = 1
[[attack]]
name = "slow"
moments = [{ at = 0, do = [{ offset = 0 }, { ring = [0, 45], speed = )" +
           speed + " }] }]\n";
}

std::shared_ptr<const pack> read(const std::string& text) {
    pack_reading r = read_pack(text, "mine.gyre-pack", builtin_pack().get());
    // An EXPECT, because gtest's ASSERT macros need a function returning void. A pack that fails
    // to read comes back null.
    EXPECT_TRUE(r.read);
    return r.read;
}

replay played_in(const pack& p) {
    replay r;
    r.version = "1";
    r.seed = 4;
    r.run_first = 30;
    r.run_last = 90;
    r.score = 1;
    r.only_attack = "slow";
    r.pack_id = p.info.id;
    r.pack_hash = p.hash;
    return r;
}

TEST(pack_replays, a_replay_names_its_pack_and_plays_only_against_that_pack) {
    const auto mine = read(pack_text("2"));
    const auto changed = read(pack_text("3"));
    ASSERT_TRUE(mine && changed);
    // Both packs have the id "mine", so the hash alone tells them apart; with equal hashes the
    // changed-pack row below would prove nothing.
    ASSERT_NE(mine->hash, changed->hash);
    const auto back = parse_replay(replay_text(played_in(*mine)));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->pack_id, "mine");
    EXPECT_EQ(back->pack_hash, mine->hash);

    replay same = *back;
    // A successful match also sets the replay's played pack, so a copy is matched and the parsed
    // replay stays unmatched for the rows below.
    ASSERT_TRUE(match_pack(same, mine));
    EXPECT_EQ(same.played, mine);
    EXPECT_EQ(practice_of(same), "slow");

    struct row {
        const char* what;
        std::shared_ptr<const pack> given;
        std::string says;
    } rows[] = {
        {"a changed pack", changed,
         "played in the pack mine (" + mine->hash + "), not in mine (" + changed->hash + ")"},
        {"no pack", nullptr, "give that pack's file with --pack"},
    };
    for (const row& r : rows) {
        replay again = *back;
        const auto m = match_pack(again, r.given);
        ASSERT_FALSE(m) << r.what;
        EXPECT_NE(m.error().find(r.says), std::string::npos) << r.what << ": " << m.error();
        EXPECT_EQ(m.error().find('\n'), std::string::npos) << "one line";
    }
    // And a replay of the built-in game plays against no pack but the built-in.
    replay builtin = played_in(*mine);
    builtin.pack_id.reset();
    builtin.pack_hash.reset();
    builtin.only_attack = "att_flower_1";
    EXPECT_TRUE(match_pack(builtin, nullptr));
    EXPECT_FALSE(match_pack(builtin, mine));
}

TEST(pack_replays, a_header_with_a_malformed_pack_line_is_refused) {
    const std::string text = replay_text(played_in(*read(pack_text("2"))));
    const std::size_t at = text.find("# pack mine ");
    ASSERT_NE(at, std::string::npos);
    // The prefix "# pack mine " is 12 characters and the hash 16, so the replace below swaps
    // exactly those 28 and leaves the newline and the rest of the file intact.
    const std::string hash = text.substr(at + 12, 16);
    struct row {
        std::string line;
        std::string says;
    };
    const row rows[] = {
        {"# pack mine zz", "16 hexadecimal digits"},
        {"# pack Mine " + hash, "lower-case letters"},
        {"# pack -mine " + hash, "lower-case letters"},
        {"# pack " + std::string(33, 'm') + " " + hash, "lower-case letters"},
    };
    for (const row& r : rows) {
        std::string bad = text;
        bad.replace(at, 12 + 16, r.line);
        const auto parsed = parse_replay(bad);
        ASSERT_FALSE(parsed) << r.line;
        EXPECT_NE(parsed.error().find(r.says), std::string::npos) << parsed.error();
    }
}

// Storage that forwards to one the test keeps.
class borrowed final : public storage_port {
  public:
    // Holds a reference and owns nothing: records_of is handed its storage by unique_ptr, and this
    // lets three of them use one file. That file must outlive them, so the test declares it first.
    explicit borrowed(storage_port& s) : s_(s) {}
    std::optional<double> read(std::string_view a, std::string_view b) override {
        return s_.read(a, b);
    }
    bool write(std::string_view a, std::string_view b, double v) override {
        return s_.write(a, b, v);
    }
    std::optional<std::string> read_text(std::string_view a, std::string_view b) override {
        return s_.read_text(a, b);
    }
    bool write_text(std::string_view a, std::string_view b, std::string_view v) override {
        return s_.write_text(a, b, v);
    }

  private:
    storage_port& s_;
};

TEST(pack_records, each_pack_keeps_its_record_apart_and_the_built_in_keeps_hiscore) {
    testing::memory_storage file;
    file.values["general/hiscore"] = 40;
    file.values["general/sound"] = 1;
    auto training = records_of("training", std::make_unique<borrowed>(file));
    auto hard = records_of("hard", std::make_unique<borrowed>(file));
    auto builtin = records_of("gyre", std::make_unique<borrowed>(file));
    // The file already holds 40 under general/hiscore, so an empty result shows that a pack does
    // not fall back to the built-in record.
    EXPECT_FALSE(training->read(settings_section, hiscore_key)) << "a new pack has no record";
    EXPECT_TRUE(training->write(settings_section, hiscore_key, 12));
    EXPECT_TRUE(hard->write(settings_section, hiscore_key, 7));
    // Both writes used the same section and key; the id given to records_of decides the place, so
    // 12 and 7 land apart and the 40 stays.
    EXPECT_EQ(file.values["records/training"], 12);
    EXPECT_EQ(file.values["records/hard"], 7);
    EXPECT_EQ(file.values["general/hiscore"], 40);
    EXPECT_EQ(builtin->read(settings_section, hiscore_key), 40);
    // Every other setting is the player's, whatever the pack.
    EXPECT_EQ(training->read(settings_section, sound_key), 1);
}

} // namespace
} // namespace gyre
