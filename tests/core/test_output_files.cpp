// The files the game replaces whole: made beside their target afresh, never through a link
// left under the temporary's name, and never over a pipe, a device or a folder, which a rename
// would destroy or cannot replace.
#include "core/atomic_file.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened also reads as empty text, so an empty result alone doesn't show that
// the file exists.
std::string text_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process id in the folder's name keeps test programs running side by side apart. Tests within
// one process share the path, so each one starts by wiping it and ends by removing it.
struct output_files : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gyre-outputs-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A failed mkfifo marks the test failed but still returns the path. Don't pass the pipe to
    // text_of: opening a pipe to read waits until some writer opens it too.
    fs::path fifo(const std::string& name) {
        const fs::path p = dir / name;
        EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
        return p;
    }
};

TEST_F(output_files, what_a_named_output_is_decides_how_it_is_written) {
    std::ofstream(dir / "file") << "old";
    fs::create_symlink(dir / "file", dir / "link_to_file");
    // Nothing is ever made at "nowhere", so this link exists while its target doesn't. It is
    // expected to count as replaced, just as a plain absent name does.
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    fs::create_directories(dir / "folder");
    const fs::path pipe = fifo("pipe");
    // A link is judged by what it leads to: this one must be streamed like the pipe, while
    // link_to_file is replaced like the file.
    fs::create_symlink(pipe, dir / "link_to_pipe");
    struct row {
        fs::path path;
        std::optional<output_way> way; // none: refused
    };
    for (const row& r : {
             row{dir / "file", output_way::replaced},
             row{dir / "absent", output_way::replaced},
             row{dir / "link_to_file", output_way::replaced},
             row{dir / "dangling", output_way::replaced},
             row{pipe, output_way::streamed},
             row{dir / "link_to_pipe", output_way::streamed},
             row{"/dev/null", output_way::streamed},
             row{dir / "folder", std::nullopt},
         }) {
        SCOPED_TRACE(r.path.string());
        const auto way = output_way_of(r.path);
        if (r.way) {
            ASSERT_TRUE(way) << way.error();
            EXPECT_EQ(*way, *r.way);
        } else {
            ASSERT_FALSE(way);
            EXPECT_EQ(way.error(), "is a folder, not a file");
        }
    }
}

TEST_F(output_files, a_temporary_is_made_afresh_never_through_a_link_left_under_its_name) {
    std::ofstream(dir / "victim") << "keep";
    const fs::path tmp = dir / "out.part";
    // An ordinary open for writing would follow this link and overwrite the victim, which is what
    // the "keep" check below would catch.
    fs::create_symlink(dir / "victim", tmp);
    const auto fd = create_temporary(tmp, 0644);
    ASSERT_TRUE(fd) << fd.error();
    ASSERT_EQ(::write(*fd, "new", 3), 3);
    ::close(*fd);
    EXPECT_EQ(text_of(dir / "victim"), "keep") << "the link's target is untouched";
    // Reading tmp follows links, so the text alone would also be "new" had the write gone through
    // to the victim. This check tells the two apart.
    EXPECT_FALSE(fs::is_symlink(tmp));
    EXPECT_EQ(text_of(tmp), "new");
    // A leftover regular file goes the same way; a folder in the way is a failure.
    ASSERT_TRUE(create_temporary(tmp, 0644));
    // The three bytes "new" from the first round must be gone, so the leftover's content is not
    // carried over.
    EXPECT_TRUE(text_of(tmp).empty());
    // The file has to go first, since a folder can't be created where a regular file stands.
    fs::remove(tmp);
    fs::create_directories(tmp);
    EXPECT_FALSE(create_temporary(tmp, 0644));
}

TEST_F(output_files, a_save_goes_beside_its_target_and_never_through_a_planted_link) {
    const fs::path target = dir / "gamedata.ini";
    std::ofstream(target) << "[general]\nhiscore=3\n";
    std::ofstream(dir / "victim") << "keep";
    // The name this process's save writes to first.
    fs::create_symlink(dir / "victim", target.string() + ".tmp." + std::to_string(::getpid()));
    const auto written = atomic_write(target, "[general]\nhiscore=9\n");
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(text_of(target), "[general]\nhiscore=9\n");
    EXPECT_EQ(text_of(dir / "victim"), "keep");
    // The planted link carries ".tmp." in its name as well, so a successful save must leave
    // neither that link nor a temporary of its own behind.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".tmp."), std::string::npos) << e.path();
}

TEST_F(output_files, a_save_never_replaces_a_pipe_or_a_folder_and_says_why) {
    const fs::path pipe = fifo("gamedata.ini");
    fs::create_symlink(pipe, dir / "linked.ini");
    fs::create_directories(dir / "folder.ini");
    struct row {
        fs::path target;
        const char* why;
    };
    for (const row& r : {row{pipe, "is a device or a pipe, not a file"},
                         row{dir / "linked.ini", "is a device or a pipe, not a file"},
                         row{dir / "folder.ini", "is a folder, not a file"}}) {
        SCOPED_TRACE(r.target.string());
        // The content doesn't matter here: each row must be refused with its exact reason, and the
        // link to the pipe gets the pipe's reason.
        const auto written = atomic_write(r.target, "x");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), r.why);
    }
    struct stat st {};
    // lstat looks at the name itself without opening the pipe, so the check can't block, and a
    // regular file renamed over it would show up here.
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
    // A rename onto the link's name would have put a regular file in the link's place while the
    // pipe behind it stayed intact, so the link is checked on its own.
    EXPECT_TRUE(fs::is_symlink(dir / "linked.ini"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.ini"));
}

} // namespace
} // namespace gyre
