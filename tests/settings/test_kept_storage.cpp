// Settings kept in memory over another storage, which the copies of the game read and never
// write.
#include "settings/kept_storage.h"
#include "support/fixture.h"
#include <gtest/gtest.h>

namespace gyre {
namespace {

TEST(kept_storage, reads_through_keeps_its_own_writes_and_never_writes_the_other) {
    testing::memory_storage player;
    player.values["general/hiscore"] = 40;
    player.texts["options/volume"] = "70";
    kept_storage kept(player);
    EXPECT_EQ(kept.read("general", "hiscore"), 40);
    EXPECT_EQ(kept.read_text("options", "volume"), "70");
    EXPECT_EQ(kept.read("general", "sound"), std::nullopt);
    EXPECT_TRUE(kept.write("general", "hiscore", 99));
    EXPECT_TRUE(kept.write("general", "sound", 1));
    EXPECT_TRUE(kept.write_text("options", "volume", "10"));
    const struct {
        const char* section;
        const char* key;
        std::optional<double> number;
        std::optional<std::string> text;
    } reads[] = {
        {"general", "hiscore", 99, std::nullopt},
        {"general", "sound", 1, std::nullopt},
        {"options", "volume", std::nullopt, "10"},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.key);
        if (r.number) {
            EXPECT_EQ(kept.read(r.section, r.key), r.number);
        }
        if (r.text) {
            EXPECT_EQ(kept.read_text(r.section, r.key), r.text);
        }
    }
    EXPECT_EQ(player.writes, 0);
    EXPECT_EQ(player.values.at("general/hiscore"), 40);
    EXPECT_EQ(player.texts.at("options/volume"), "70");
    EXPECT_EQ(player.values.count("general/sound"), 0u);
}

// Like the file, a key holds one text: a number written reads back as its text, and a text
// written reads back as the number it spells, so the field reads either way it likes.
TEST(kept_storage, a_key_holds_one_text_that_reads_as_a_number_or_a_text) {
    testing::memory_storage player;
    kept_storage kept(player);
    EXPECT_TRUE(kept.write("general", "hiscore", 17));
    EXPECT_EQ(kept.read_text("general", "hiscore"), "17");
    EXPECT_TRUE(kept.write_text("general", "sound", "1"));
    EXPECT_EQ(kept.read("general", "sound"), 1);
    // A later write of either form replaces the earlier one.
    EXPECT_TRUE(kept.write_text("general", "hiscore", "23"));
    EXPECT_EQ(kept.read("general", "hiscore"), 23);
    EXPECT_TRUE(kept.write_text("options", "name", "not a number"));
    EXPECT_EQ(kept.read("options", "name"), std::nullopt);
    EXPECT_EQ(player.writes, 0);
}

} // namespace
} // namespace gyre
