// Where saves go: through a symbolic link to its target, past what killed saves left behind,
// and into memory alone when there is no folder.
#include "playfield/camera.h"
#include "settings/keys.h"
#include "settings/settings_fixture.h"
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;
using testing::game_on_file;
using testing::settings;

// Opens in binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(settings, a_linked_file_is_saved_through_the_link_which_stays_a_link) {
    struct row {
        const char* what;
        // A relative target counts from the folder holding the link, not from the working
        // directory of the process.
        std::string points_to; // as the link says it
        bool target_exists;
    };
    const row rows[] = {
        {"relative", "real/mine.ini", true},
        {"absolute", (dir / "real" / "mine.ini").string(), true},
        {"a link to a link", "second_link", true},
        {"to a file not made yet", "real/mine.ini", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Rows share one folder, so everything is rebuilt for each. Removing a symbolic link
        // deletes the link itself and not what it points to.
        fs::remove_all(dir / "real");
        fs::remove(file());
        fs::remove(dir / "second_link");
        fs::create_directories(dir / "real");
        const fs::path target = dir / "real" / "mine.ini";
        if (r.target_exists) {
            std::ofstream(target, std::ios::binary) << "; kept\n[general]\nhiscore=1\n";
            // A player who made the file private keeps it so.
            fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        }
        // In this row the settings file points to second_link, which points to the real file, so a
        // save has to follow two steps.
        if (std::string(r.what) == "a link to a link")
            fs::create_symlink("real/mine.ini", dir / "second_link");
        fs::create_symlink(r.points_to, file());
        {
            game_on_file g(dir);
            // The run ends with a record of 2, which beats the stored 1 or the absent file, so a
            // save is sure to be due.
            g.play_two_seconds();
            EXPECT_EQ(g.w.first<camera>()->record.best, 2);
        }
        EXPECT_TRUE(fs::is_symlink(file()));
        // The link's own text must be unchanged too: a relative link rewritten as an absolute one
        // would still work but fail here.
        EXPECT_EQ(fs::read_symlink(file()), r.points_to);
        EXPECT_EQ(settings_file(dir).read(settings_section, hiscore_key), 2);
        const std::string saved = read_all(target);
        if (r.target_exists) {
            EXPECT_NE(saved.find("; kept"), std::string::npos) << saved;
            // A save that puts a new file in the old one's place would give it default permissions
            // unless it copies the old ones. The mask leaves only the permission bits to compare.
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
        }
        // Nothing left beside the link or the target.
        for (const auto& folder : {dir, dir / "real"})
            for (const auto& e : fs::directory_iterator(folder))
                EXPECT_EQ(e.path().string().find(".tmp."), std::string::npos) << e.path();
    }
}

TEST_F(settings, every_save_reads_back_as_written_whatever_the_player_wrote_around_it) {
    struct row {
        const char* what;
        std::string text;
    };
    // Values of other INI dialects spread over several lines; a byte-order mark after a stray
    // line break; keys twice over; keys of no section.
    const row rows[] = {
        {"multi-line value before the section",
         "motto = <<<END\nhiscore=99\nEND\n[general]\nhiscore=3\nvolume=2\n"},
        {"a multi-line value holding its own tag",
         "note=<<<END\n<<<END\nEND\n[general]\nvolume=2\n"},
        {"a multi-line value holding its own tag, no section", "note=<<<END\n<<<END\nEND\n"},
        {"multi-line value in the section", "[general]\nvolume=2\nmotto=<<<EOT\nsound=1\nEOT\n"},
        {"unclosed multi-line value", "level=4\nx=<<<END\n[general]\nvolume=2\n"},
        {"a stray CR before the mark", "\r\xef\xbb\xbf[general]\nsound=1\nvolume=2\n"},
        {"a stray CR before the mark of a key", "\r\xef\xbb\xbf[general]=\nsound=1\n"},
        {"keys twice", "[general]\nvolume=2\nhiscore=1\n[other]\nlevel=4\n[general]\nhiscore=5\n"},
        {"keys of no section", "level=4\n[general]\nvolume=2\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        put(r.text);
        // Opens the file afresh on every call, so each answer comes from the disk as it is at that
        // moment.
        const auto before = [&](std::string_view section, std::string_view key) {
            return settings_file(dir).read(section, key);
        };
        // The expected values are whatever the reader makes of the text before the save, not
        // literals in the row. The test thus fixes no reading for the foreign dialects; it demands
        // only that a save does not change it.
        const auto sound = before(settings_section, sound_key);
        const auto volume = before(settings_section, "volume");
        const auto level = before("", "level");
        {
            settings_file s(dir);
            ASSERT_TRUE(s.write(settings_section, hiscore_key, 17));
        }
        settings_file back(dir);
        // With "keys twice" the file holds hiscore 1 and later 5. After the save neither may win
        // over 17.
        EXPECT_EQ(back.read(settings_section, hiscore_key), 17);
        EXPECT_EQ(back.read(settings_section, sound_key), sound);
        EXPECT_EQ(back.read(settings_section, "volume"), volume);
        EXPECT_EQ(back.read("", "level"), level);
        {
            settings_file s(dir);
            // A second save, by a new object, works on the text the first one produced. It must
            // leave the 17 alone and win over any sound value already there, including one inside
            // a multi-line value.
            ASSERT_TRUE(s.write(settings_section, sound_key, 1));
        }
        EXPECT_EQ(settings_file(dir).read(settings_section, hiscore_key), 17);
        EXPECT_EQ(settings_file(dir).read(settings_section, sound_key), 1);
    }
}

// A process id that no process has now: a child's, once it has gone.
pid_t a_gone_process() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream flushing inherited from the test program, which
    // would otherwise run or print twice.
    if (child == 0) ::_exit(0);
    // The wait is needed as well as the exit: a child that has ended but was not waited for still
    // occupies its process id.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(settings, the_leftovers_of_killed_saves_go_at_start_and_nothing_else_does) {
    put("[general]\nhiscore=4\n");
    const std::string base = std::string(settings_file_name) + ".tmp.";
    // A file with this process's own id goes too. No settings_file is open in this test yet, so it
    // cannot be a save under way.
    const std::vector<std::string> gone = {base + std::to_string(a_gone_process()),
                                           base + std::to_string(::getpid())};
    // Each name fails for its own reason: the parent is alive, "12ab", nothing and "0" are no
    // process ids to clean up after, and the last two do not start with the settings file's
    // temporary prefix.
    const std::vector<std::string> kept = {
        base + std::to_string(::getppid()), // a copy of the game saving right now
        base + "12ab",
        base + "",
        "other.ini.tmp.1",
        base + "0",
        "gamedata.ini.bak"};
    for (const auto& name : gone) std::ofstream(dir / name) << "[general]\nhis";
    for (const auto& name : kept) std::ofstream(dir / name) << "[general]\nhis";
    // Its name fits a dead process exactly, so only its being a folder saves it from removal.
    const std::string folder_named_so = base + std::to_string(a_gone_process());
    fs::create_directory(dir / folder_named_so);

    settings_file s(dir);
    EXPECT_EQ(s.read(settings_section, hiscore_key), 4);
    for (const auto& name : gone) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / folder_named_so));
}

TEST_F(settings, without_a_folder_the_record_is_kept_in_memory_and_said_so_once) {
    // The reason given here reappears word for word in the warning compared below.
    memory_settings storage("no per-user folder (no home)");
    recording_sound sound;
    fixed_seed seeds{7};
    EXPECT_FALSE(storage.read(settings_section, hiscore_key));
    ::testing::internal::CaptureStderr();
    {
        world w(services{sound, storage, seeds}, launch_field_builder());
        w.start();
        for (int i = 0; i < 2; ++i) w.step({});
        w.step(testing::click_on(w, kind_id::play_button));
        w.first<evilsphere>()->can_attack = 1 << 20;
        // The record comes from these 130 steps, ended by the hazard put on the marker. The
        // further 100 steps leave time for the run to finish and the record to be taken.
        for (int i = 0; i < 130; ++i) w.step({});
        testing::hazard_on_marker(w);
        for (int i = 0; i < 100; ++i) w.step({});
        EXPECT_EQ(w.first<camera>()->record.best, 2);
    }
    // Returns false because nothing reached a disk, yet the value is kept: the read near the end
    // of the test gets 1 back.
    EXPECT_FALSE(storage.write(settings_section, sound_key, 1));
    const std::string warned = ::testing::internal::GetCapturedStderr();
    // Comparing the entire captured text proves the warning came once, over both the world's own
    // saves and the direct write.
    EXPECT_EQ(warned, "gyre: cannot save settings: no per-user folder (no home); playing on with "
                      "the record and settings kept in memory\n");
    // A game started anew in the same session (R) finds the record where it was kept.
    world again(services{sound, storage, seeds}, launch_field_builder());
    again.start();
    // Read straight after start, before any step, so the record must be loaded while the world
    // starts.
    EXPECT_EQ(again.first<camera>()->record.best, 2);
    EXPECT_EQ(storage.read(settings_section, sound_key), 1);
    EXPECT_TRUE(listing().empty());
}

} // namespace
} // namespace gyre
