/*
 * Checks the settings file from two sides: directly, through settings_file objects opened on the
 * fixture's folder, and through a game run over the same folder, whose camera and sound option
 * show what it took from the file. Tests usually plant raw text with put, read or write, then
 * compare the bytes on disk with text() and the folder's contents with listing(). A second
 * settings_file opened afterwards proves that a value reached the disk and not just the memory of
 * the object that wrote it. The failure tests expect a refused save to leave the old file
 * untouched and the game playable.
 */
#include "core/sounds.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "director/launch_field.h"
#include "director/sound_option.h"
#include "playfield/camera.h"
#include "settings/keys.h"
#include "settings/settings_file.h"
#include "settings/settings_fixture.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::click_on;
using testing::game_on_file;
using testing::running_as_root;
using testing::settings;

TEST_F(settings, a_missing_file_reads_as_nothing_and_is_not_made_by_reading) {
    settings_file s(dir);
    EXPECT_EQ(s.path(), file());
    EXPECT_FALSE(s.read(settings_section, hiscore_key));
    EXPECT_FALSE(s.read(settings_section, sound_key));
    // Two hundred steps give a game that saved without a better record plenty of time to create
    // the file.
    game_on_file g(dir);
    g.run(200);
    EXPECT_EQ(g.w.first<camera>()->record.best, 0);
    EXPECT_EQ(g.w.first<sound_option>()->state, 0);
    EXPECT_FALSE(fs::exists(file())); // nothing to save until a record above 0
}

TEST_F(settings, malformed_files_read_as_defaults_and_are_left_as_they_are) {
    struct row {
        const char* what;
        std::string text;
        // Nothing here means the key gives no number, whether it is absent or its text does not
        // parse. That differs from a parsed 0.
        std::optional<double> hiscore; // as the file reads
        std::optional<double> sound;
        // Kept apart from hiscore because the game filters what it reads: the negative row reads
        // as -5 from the file but gives a record of 0.
        double record; // as the game takes it
        int sound_state;
    };
    const row rows[] = {
        {"empty", "", {}, {}, 0, 0},
        {"garbage", "\x01\x7f\xff\xfe[[[ ==\n=\n]]]]\n\xc3(", {}, {}, 0, 0},
        {"no section", "hiscore=12\nsound=1\n", {}, {}, 0, 0},
        {"other section", "[other]\nhiscore=12\nsound=1\n", {}, {}, 0, 0},
        {"words", "[general]\nhiscore=twelve\nsound=off\n", {}, {}, 0, 0},
        {"trailing junk", "[general]\nhiscore=12abc\nsound=1 2\n", {}, {}, 0, 0},
        {"empty values", "[general]\nhiscore=\nsound=\n", {}, {}, 0, 0},
        {"nan", "[general]\nhiscore=nan\nsound=nan\n", {}, {}, 0, 0},
        {"infinite", "[general]\nhiscore=inf\nsound=-inf\n", {}, {}, 0, 0},
        {"overflow", "[general]\nhiscore=1e999\n", {}, {}, 0, 0},
        {"a NUL inside", "[general]\nhiscore=12\0abc\n"s, {}, {}, 0, 0},
        {"negative", "[general]\nhiscore=-5\nsound=-1\n", -5, -1, 0, 0},
        {"negative zero", "[general]\nhiscore=-0\n", -0.0, {}, 0, 0},
        {"huge", "[general]\nhiscore=1e300\n", 1e300, {}, 1e300, 0},
        {"odd sound", "[general]\nsound=7\n", {}, 7, 0, 0},
        {"spaces and CRLF", "[general]\r\nhiscore = 37 \r\nsound = 1\r\n", 37, 1, 37, 1},
        {"byte order mark", "\xef\xbb\xbf[general]\nhiscore=8\n", 8, {}, 8, 0},
        {"comments and blanks", "; mine\n\n[general]\n# note\nhiscore=9\n\n", 9, {}, 9, 0},
    };
    for (const row& r : rows) {
        // Each row replaces the whole file before anything opens it, so no value carries over from
        // the row before.
        put(r.text);
        {
            settings_file s(dir);
            EXPECT_EQ(s.read(settings_section, hiscore_key), r.hiscore) << r.what;
            EXPECT_EQ(s.read(settings_section, sound_key), r.sound) << r.what;
        }
        game_on_file g(dir);
        g.run(10);
        const camera& c = *g.w.first<camera>();
        EXPECT_EQ(c.record.best, r.record) << r.what;
        // -0.0 compares equal to 0, so the check above would pass for it. Only the sign bit shows
        // whether the "-0" row was turned into a plain zero.
        EXPECT_FALSE(std::signbit(c.record.best)) << r.what;
        EXPECT_EQ(g.w.first<sound_option>()->state, r.sound_state) << r.what;
        // State 1 means silent: volume is 1 - 1 = 0. The odd value 7 gives state 0, and so full
        // volume 1.
        EXPECT_EQ(g.sound.master_volume(), 1 - r.sound_state) << r.what;
        // The record shows as a plain whole number.
        ASSERT_EQ(g.w.picture().texts.size(), 2u) << r.what;
        // The size check above guards this index. The 1e300 row matters most here, since an
        // exponent form would bring in characters that are not digits; the emptiness test is
        // needed because all_of is true for an empty string.
        const std::string& shown = g.w.picture().texts[1].text;
        EXPECT_TRUE(!shown.empty() && std::all_of(shown.begin(), shown.end(),
                                                  [](char ch) { return ch >= '0' && ch <= '9'; }))
            << r.what << ": '" << shown << "'";
        // The title screen has nothing better to save, so the file stays as the player left it.
        EXPECT_EQ(text(), r.text) << r.what;
    }
}

// Values are compared exactly, so the text in the file must carry enough digits to rebuild the
// same double. With six significant digits 123456.75 would come back as 123457.
TEST_F(settings, numbers_come_back_as_they_were_written) {
    // The last literal has no exact double and is already 9007199254740992 when v holds it, so the
    // test asks for that value back. 1e20 lies beyond the range of 64-bit integers.
    for (double v : {0.0, 1.0, 42.0, 3599.0, 0.1, 2.5e-7, 123456.75, 1e20, 9007199254740993.0}) {
        {
            settings_file s(dir);
            ASSERT_TRUE(s.write(settings_section, hiscore_key, v)) << v;
            EXPECT_EQ(s.read(settings_section, hiscore_key), v) << v;
        }
        // Opened after the writer is gone, so the value can only come from the disk.
        settings_file fresh(dir);
        EXPECT_EQ(fresh.read(settings_section, hiscore_key), v) << v;
    }
    // After nine saves the folder holds the settings file alone: no temporary file may stay
    // behind.
    EXPECT_EQ(listing(), std::vector<std::string>{settings_file_name});
}

TEST_F(settings, a_write_keeps_every_other_section_key_and_comment) {
    put("; written by hand\n[general]\nhiscore=3\nvolume_boost=2\n\n[other]\nlevel=7\n");
    settings_file s(dir);
    // The two writes cover both kinds of edit: sound is not in the section yet and must be added,
    // while hiscore is there and must change from 3 to 5.
    ASSERT_TRUE(s.write(settings_section, sound_key, 1));
    ASSERT_TRUE(s.write(settings_section, hiscore_key, 5));
    settings_file fresh(dir);
    EXPECT_EQ(fresh.read(settings_section, hiscore_key), 5);
    EXPECT_EQ(fresh.read(settings_section, sound_key), 1);
    EXPECT_EQ(fresh.read(settings_section, "volume_boost"), 2);
    EXPECT_EQ(fresh.read("other", "level"), 7);
    EXPECT_NE(text().find("; written by hand"), std::string::npos) << text();
}

TEST_F(settings, every_read_sees_what_another_copy_of_the_game_wrote) {
    // Both objects are open before the file exists, so neither can rely on what it saw when it was
    // made.
    settings_file mine(dir), theirs(dir);
    ASSERT_TRUE(mine.write(settings_section, hiscore_key, 3));
    EXPECT_EQ(theirs.read(settings_section, hiscore_key), 3);
    ASSERT_TRUE(theirs.write(settings_section, hiscore_key, 50));
    EXPECT_EQ(mine.read(settings_section, hiscore_key), 50);
    // A write from a copy that read earlier must not bring back what it read then.
    ASSERT_TRUE(mine.write(settings_section, sound_key, 1));
    settings_file fresh(dir);
    EXPECT_EQ(fresh.read(settings_section, hiscore_key), 50);
    EXPECT_EQ(fresh.read(settings_section, sound_key), 1);
    // Edited by hand in between.
    put("[general]\nhiscore=1234\n");
    EXPECT_EQ(mine.read(settings_section, hiscore_key), 1234);
    // put replaced the whole text, so the sound value this same object wrote a moment ago must be
    // gone as well.
    EXPECT_FALSE(mine.read(settings_section, sound_key));
}

TEST_F(settings, the_record_and_the_sound_choice_survive_a_relaunch) {
    {
        game_on_file g(dir);
        g.run(1);
        g.run(1, click_on(g.w, kind_id::sound_option));
        EXPECT_EQ(g.sound.master_volume(), 0);
        g.play_two_seconds();
        EXPECT_EQ(g.w.first<camera>()->record.best, 2);
    }
    // The first game has been destroyed by now, so whatever it saves on its way out is included in
    // what is read here.
    settings_file s(dir);
    EXPECT_EQ(s.read(settings_section, hiscore_key), 2);
    EXPECT_EQ(s.read(settings_section, sound_key), 1);
    game_on_file again(dir);
    EXPECT_EQ(again.w.first<camera>()->record.best, 2);
    EXPECT_EQ(again.w.first<sound_option>()->state, 1);
    EXPECT_EQ(again.sound.master_volume(), 0);
    EXPECT_EQ(listing(), std::vector<std::string>{settings_file_name});
}

TEST_F(settings, a_write_cut_short_leaves_the_old_file_whole) {
    const std::string old = "[general]\nhiscore=7\n";
    put(old);
    // What another copy of the game is writing beside the file right now.
    const fs::path leftover =
        dir / (std::string(settings_file_name) + ".tmp." + std::to_string(::getppid()));
    // The temporary stream closes at the end of this statement, so the half-written bytes are on
    // disk before the settings are opened. The name carries the parent's process id, which belongs
    // to a running process.
    std::ofstream(leftover, std::ios::binary) << "[general]\nhisc";
    settings_file s(dir);
    EXPECT_EQ(s.read(settings_section, hiscore_key), 7);
    EXPECT_EQ(text(), old);

    // This save cannot make its temporary file: it fails and the old file stays whole.
    const fs::path ours =
        dir / (std::string(settings_file_name) + ".tmp." + std::to_string(::getpid()));
    // A folder under the very name this process uses for its temporary file cannot be opened for
    // writing, which makes the save fail without touching permissions. It works for root too.
    fs::create_directory(ours);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(s.write(settings_section, hiscore_key, 8));
    // The second failure must be silent; the newline count below covers both writes.
    EXPECT_FALSE(s.write(settings_section, sound_key, 1));
    const std::string warned = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(text(), old);
    EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned; // once a session
    EXPECT_NE(warned.find(file().string()), std::string::npos) << warned;
    // What is read is what the file holds, not the change that was not saved.
    EXPECT_EQ(s.read(settings_section, hiscore_key), 7);
    EXPECT_FALSE(s.read(settings_section, sound_key));

    fs::remove(ours);
    // The same object must save again once the obstacle is gone: a failure, and the warning
    // already given, must not switch saving off for the session.
    EXPECT_TRUE(s.write(settings_section, hiscore_key, 8));
    EXPECT_EQ(settings_file(dir).read(settings_section, hiscore_key), 8);
    EXPECT_TRUE(fs::exists(leftover)); // its writer still runs: not ours to remove
    EXPECT_FALSE(fs::exists(ours));
}

TEST_F(settings, a_read_only_folder_fails_the_save_with_a_warning_and_the_game_goes_on) {
    if (running_as_root()) GTEST_SKIP() << "root writes into read-only folders";
    const std::string old = "[general]\nhiscore=1\n";
    put(old);
    // Without the write bit the existing file can still be found and read, but no new file can be
    // created beside it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    ::testing::internal::CaptureStderr();
    {
        // The game lives in its own block inside the capture, so anything it prints while being
        // destroyed counts towards the single warning.
        game_on_file g(dir);
        g.run(1);
        g.run(1, click_on(g.w, kind_id::sound_option));
        EXPECT_EQ(g.w.first<sound_option>()->state, 1);
        EXPECT_EQ(g.sound.master_volume(), 0);
        g.play_two_seconds();
        g.run(100); // the save is tried in every title step
        // The record in play rises to 2 while the file keeps its 1.
        EXPECT_EQ(g.w.first<camera>()->record.best, 2);
        g.run(1, click_on(g.w, kind_id::play_button));
        EXPECT_EQ(g.w.first<evilsphere>()->phase, 1);
    }
    const std::string warned = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
    EXPECT_EQ(text(), old);
    EXPECT_EQ(listing(), std::vector<std::string>{settings_file_name});
}

TEST_F(settings, a_file_too_large_to_be_ours_is_read_but_never_overwritten) {
    const std::string head = "[general]\nhiscore=99\nsound=1\n";
    struct row {
        std::size_t size;
        bool ours;
    };
    // The limit is inclusive: exactly 1048576 bytes may be rewritten, one byte more may not.
    const row rows[] = {{std::size_t{1} << 20, true}, {(std::size_t{1} << 20) + 1, false}};
    for (const row& r : rows) {
        // Padded with comment lines up to the size.
        std::string big = head;
        // Each pass adds at most 100 bytes, newline included, and the last one lands exactly on
        // the size. The head is 29 bytes, so the first row takes 10485 full lines and then 46
        // semicolons with a newline for the remaining 47.
        while (big.size() < r.size)
            big += std::string(std::min<std::size_t>(99, r.size - big.size() - 1), ';') + "\n";
        ASSERT_EQ(big.size(), r.size);
        put(big);
        settings_file s(dir);
        ::testing::internal::CaptureStderr();
        const bool wrote = s.write(settings_section, sound_key, 0);
        const std::string warned = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(wrote, r.ours) << r.size;
        EXPECT_EQ(s.read(settings_section, hiscore_key), 99) << "the record is never lost";
        // Holds for the refused file too, so here the object keeps the unsaved value in memory.
        // That differs from a save that fails on its temporary file, after which reads give the
        // old file's value.
        EXPECT_EQ(s.read(settings_section, sound_key), 0) << "what was set reads back";
        if (r.ours) continue;
        EXPECT_EQ(text(), big);
        EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
        EXPECT_NE(warned.find("larger than 1 MiB"), std::string::npos) << warned;
        game_on_file g(dir);
        g.run(1);
        EXPECT_EQ(g.w.first<camera>()->record.best, 99);
        // A game opened anew sees the file's 1, because the 0 set above lived only in the other
        // settings_file.
        EXPECT_EQ(g.w.first<sound_option>()->state, 1);
        ::testing::internal::CaptureStderr();
        g.run(1, click_on(g.w, kind_id::sound_option));
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.w.first<sound_option>()->state, 0); // switched though not saved
        EXPECT_EQ(text(), big);
    }
}

TEST_F(settings, a_large_file_reads_each_keys_last_value_past_its_junk) {
    // Long lines, keys in another case, a section in two parts and the record set twice, the
    // last time after a megabyte of junk: read as the whole file reads, line by line.
    std::string big = "\xef\xbb\xbfstray=1\n[General]\nhiscore=12\n[options]\nvolume=30\n";
    big += "[general]\r\n; " + std::string(3 << 20, 'x') + "\r\n";
    // This value is 2 MiB on one line. The reader must drop the line yet pick up again at the next
    // one, which the key10 check below proves.
    big += "junk=" + std::string(2 << 20, 'y') + "\n";
    for (int i = 0; i < 20000; ++i) big += "key" + std::to_string(i) + "=v\n";
    big += "HISCORE = 40 \n[options]\nVolume=70\n";
    put(big);
    settings_file s(dir);
    // The last value wins over the earlier 12, although its key is in capitals and has spaces
    // around the value.
    EXPECT_EQ(s.read(settings_section, hiscore_key), 40);
    EXPECT_EQ(s.read("OPTIONS", "volume"), 70);
    // Keys before the first section belong to the empty section name, and the byte order mark must
    // not become part of the key.
    EXPECT_EQ(s.read("", "stray"), 1);
    EXPECT_FALSE(s.read_text(settings_section, "junk")) << "an overlong line says nothing";
    EXPECT_EQ(s.read_text(settings_section, "key10"), "v");
}

TEST_F(settings, a_folder_in_the_files_place_is_left_alone) {
    fs::create_directory(file());
    settings_file s(dir);
    EXPECT_FALSE(s.read(settings_section, hiscore_key));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(s.write(settings_section, hiscore_key, 5));
    ::testing::internal::GetCapturedStderr();
    // An empty folder could be deleted like a file, so a save that clears its target first would
    // show up here.
    EXPECT_TRUE(fs::is_directory(file()));
    game_on_file g(dir);
    ::testing::internal::CaptureStderr();
    g.play_two_seconds();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.w.first<camera>()->record.best, 2);
    EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(settings, an_unreadable_file_reads_as_defaults_and_is_never_overwritten) {
    if (running_as_root()) GTEST_SKIP() << "root reads files without read permission";
    const std::string old = "[general]\nhiscore=99\n";
    put(old);
    // Replacing a file by renaming another over it needs rights on the folder only, and those are
    // unchanged. The write must therefore refuse because it cannot read the old contents, or the
    // 99 would be lost.
    fs::permissions(file(), fs::perms::none);
    settings_file s(dir);
    EXPECT_FALSE(s.read(settings_section, hiscore_key));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(s.write(settings_section, hiscore_key, 5));
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    // Reading rights have to come back before text() can look at the contents.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(text(), old);
}

} // namespace
} // namespace gyre
