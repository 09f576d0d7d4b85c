// The program against bad input and a world that fails it: numbers out of range, odd input
// files, pictures too large to draw, no display, full disks and failures deep inside.
#include "e2e/support.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace gyre::testing {
namespace {

namespace fs = std::filesystem;

std::size_t lines_of(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(bad_input, numbers_outside_their_type_exit_with_2_and_a_readable_range) {
    const auto dir = temp_dir("numbers");
    struct row {
        std::string args, says;
    };
    const std::string max = "18446744073709551615";
    const row rows[] = {
        {"--headless --steps 3 --seed -1", "--seed: '-1' is not a whole number from 0 to " + max},
        {"--headless --steps 3 --seed 99999999999999999999",
         "'99999999999999999999' is not a whole number from 0 to " + max},
        {"--headless --steps 99999999999999999999",
         "--steps: '99999999999999999999' is not a whole number from 1 to " + max},
        {"--headless --steps 0", "--steps: '0' is not a whole number from 1 to " + max},
        {"--headless --steps -5", "'-5' is not a whole number"},
        {"--headless --steps 0x10", "'0x10' is not a whole number"},
        {"--headless --steps 3 --seed 1e3", "'1e3' is not a whole number"},
        {"--exit-after-steps 0", "--exit-after-steps: '0' is not a whole number from 1 to " + max},
    };
    for (const auto& r : rows) {
        // A number taken wrapped or clamped would run for ages: the timeout says so instead.
        const auto out = run_gyre(r.args + " --data-dir " + dir.string(), "timeout 300");
        EXPECT_EQ(out.status, 2) << r.args;
        EXPECT_NE(out.output.find(r.says), std::string::npos) << r.args << ": " << out.output;
        // One line: the reason and where to look.
        EXPECT_EQ(lines_of(out.output), 1u) << out.output;
        EXPECT_NE(out.output.find("(gyre --help lists the options)"), std::string::npos)
            << out.output;
    }
}

TEST(bad_input, whole_numbers_are_read_in_decimal_up_to_the_largest_of_their_type) {
    const auto dir = temp_dir("decimal");
    std::string traces[3];
    const std::string seeds[] = {"10", "010", "18446744073709551615"};
    for (int i = 0; i < 3; ++i) {
        // Built from one string, out of GCC 12's false -Wrestrict alarm over "t" + a number.
        std::string name = "t";
        name.append(std::to_string(i)).append(".jsonl");
        const auto file = dir / name;
        const auto r = run_gyre("--headless --steps 40 --seed " + seeds[i] + " --data-dir " +
                                dir.string() + " --trace " + file.string());
        ASSERT_EQ(r.status, 0) << seeds[i] << ": " << r.output;
        traces[i] = read_file(file);
        EXPECT_EQ(read_trace(file).size(), 40u);
    }
    // 010 is ten, not eight: the same game as --seed 10; the largest seed is a game of its own.
    EXPECT_TRUE(traces[0] == traces[1]);
    EXPECT_FALSE(traces[0] == traces[2]);
}

TEST(bad_input, input_scripts_must_be_files_or_pipes_of_a_sane_size) {
    const auto dir = temp_dir("scripts");
    write_file(dir / "ok.txt", "2 click play_button\n");
    // Sparse: the size is there without the bytes being written.
    const auto big = dir / "big.txt";
    write_file(big, "2 click play_button\n");
    fs::resize_file(big, (16u << 20) + 1);
    const auto at_limit = dir / "at_limit.txt";
    write_file(at_limit, "");
    fs::resize_file(at_limit, 16u << 20); // all NUL bytes: a script with one bad line
    struct row {
        std::string before, input;
        int status;
        std::string says;
    };
    const std::string ok = (dir / "ok.txt").string();
    const row rows[] = {
        {"", "/dev/zero", 2, "the input script /dev/zero is a device, not a file"},
        {"", dir.string(), 2, "is a folder, not a file"},
        {"", big.string(), 2, "is larger than 16 MiB"},
        {"", at_limit.string(), 2, "input script line 1:"},
        {"head -c 17000000 /dev/zero |", "/dev/stdin", 2, "is larger than 16 MiB"},
        {"cat " + ok + " |", "/dev/stdin", 0, ""},
        {"", ok, 0, ""},
    };
    // A game that read /dev/zero to its end would take all the memory there is: it is held
    // to a few gigabytes and minutes, and fails the test on reaching either.
    const std::string limits =
        under_sanitizers() ? "timeout 300" : "ulimit -v 3000000; timeout 300";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.before + " --input " + r.input);
        const auto out =
            run_command(r.before + " sh -c '" + limits + " \"$0\" \"$@\"' " + program() +
                        " --headless --steps 5 --data-dir " + dir.string() + " --input " + r.input);
        EXPECT_EQ(out.status, r.status) << out.output;
        if (r.status != 0) {
            EXPECT_NE(out.output.find(r.says), std::string::npos) << out.output;
        } else {
            EXPECT_EQ(out.output, "");
        }
    }
}

// The size of a PNG, or 0x0 when it cannot be read.
SDL_Point png_size(const fs::path& p) {
    SDL_Surface* s = IMG_Load(p.c_str());
    if (!s) return {0, 0};
    const SDL_Point size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
}

TEST(bad_input, a_screenshot_larger_than_the_offscreen_renderer_draws_is_refused_with_2) {
    const auto dir = temp_dir("huge");
    struct row {
        int w, h;
        bool drawn;
    };
    // The field keeps its 16:9 shape inside the picture: it is the field that must fit.
    const row rows[] = {
        {16004, 16004, false}, {16384, 16384, false}, {14400, 8100, false}, {8193, 4609, false},
        {8192, 4608, true},    {16384, 1000, true},   {1000, 16384, true},
    };
    for (const auto& r : rows) {
        const std::string size = std::to_string(r.w) + "x" + std::to_string(r.h);
        SCOPED_TRACE(size);
        const auto png = dir / (size + ".png");
        const auto out = run_gyre("--screenshot " + png.string() + " --steps 3 --seed 2 --size " +
                                  size + " --data-dir " + dir.string());
        if (r.drawn) {
            ASSERT_EQ(out.status, 0) << out.output;
            const SDL_Point got = png_size(png);
            EXPECT_EQ(got.x, r.w);
            EXPECT_EQ(got.y, r.h);
        } else {
            EXPECT_EQ(out.status, 2) << out.output;
            EXPECT_NE(out.output.find("--size " + size +
                                      " is more than the offscreen renderer "
                                      "can draw"),
                      std::string::npos)
                << out.output;
            EXPECT_NE(out.output.find("at most 8192x4608"), std::string::npos) << out.output;
            EXPECT_FALSE(fs::exists(png));
        }
        fs::remove(png);
    }
}

TEST(bad_input, without_a_display_the_window_says_so_in_one_line_and_exits_with_1) {
    const auto dir = temp_dir("nowhere");
    struct row {
        std::string env;
        int status;
    };
    // A display that names no server; and no display at all. The old game ran on unseen
    // until killed, which the timeout turns into a status of its own.
    const std::string bare = "SDL_AUDIODRIVER=dummy timeout 300 env -u WAYLAND_DISPLAY "
                             "-u SDL_VIDEODRIVER ";
    const row rows[] = {
        {bare + "-u DISPLAY", 1},
        {bare + "DISPLAY=:7391", 1},
        // The player's own choice of driver is theirs, display or none.
        {bare + "-u DISPLAY SDL_VIDEODRIVER=offscreen", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.env);
        const auto out = run_gyre("--exit-after-steps 5 --data-dir " + dir.string(), r.env);
        EXPECT_EQ(out.status, r.status) << out.output;
        if (r.status == 1) {
            EXPECT_EQ(out.output.rfind("gyre: cannot open a window: no display found", 0), 0u)
                << out.output;
            EXPECT_EQ(lines_of(out.output), 1u) << out.output;
        }
    }
}

TEST(bad_input, a_write_that_fails_exits_with_1_in_one_line_and_leaves_no_partial_file) {
    const auto dir = temp_dir("full");
    struct row {
        std::string what, args;
        fs::path file; // what must not be left behind
    };
    const row rows[] = {
        {"trace", "--headless --steps 3000 --trace-entities --trace " + (dir / "t.jsonl").string(),
         dir / "t.jsonl"},
        {"screenshot", "--screenshot " + (dir / "s.png").string() + " --steps 3 --size 1280x720",
         dir / "s.png"},
        {"sound files", "--export-sounds " + (dir / "sounds").string(),
         dir / "sounds" / "kick.wav"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A disk with 16 KiB left: files past that size cannot grow, and the game is told so
        // rather than killed.
        const auto out = run_gyre_limited("ulimit -f 16", r.args + " --data-dir " + dir.string());
        EXPECT_EQ(out.status, 1) << out.output;
        EXPECT_EQ(out.output, "gyre: cannot write " + r.file.string() + ": File too large\n");
        EXPECT_FALSE(fs::exists(r.file));
    }
    // A device that is always full: written to, failed, and of course never removed.
    for (const std::string args : {"--headless --steps 30 --trace /dev/full",
                                   "--screenshot /dev/full --steps 3 --size 320x180"}) {
        SCOPED_TRACE(args);
        const auto out = run_gyre(args + " --data-dir " + dir.string());
        EXPECT_EQ(out.status, 1) << out.output;
        EXPECT_EQ(out.output, "gyre: cannot write /dev/full: No space left on device\n");
        struct stat st {};
        EXPECT_TRUE(::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode));
    }
}

TEST(bad_input, a_failure_deep_inside_ends_in_one_line_and_status_1_not_an_abort) {
    if (under_sanitizers()) GTEST_SKIP() << "sanitizers need more address space than this allows";
    const auto dir = temp_dir("deep");
    // Each thread's stack takes as much address space as the main one may: the first thread
    // that draws the artwork fits, the next cannot be started.
    const auto out = run_gyre_limited("ulimit -s 3000000; ulimit -v 5000000",
                                      "--screenshot " + (dir / "s.png").string() +
                                          " --steps 3 --data-dir " + dir.string());
    EXPECT_EQ(out.status, 1) << out.output;
    EXPECT_EQ(out.output.rfind("gyre: cannot go on: ", 0), 0u) << out.output;
    EXPECT_EQ(lines_of(out.output), 1u) << out.output;
    EXPECT_FALSE(fs::exists(dir / "s.png"));
}

} // namespace
} // namespace gyre::testing
