#include "e2e/support.h"
#include <gtest/gtest.h>

namespace gyre::testing {
namespace {

TEST(command_line, help_documents_every_mode) {
    const auto r = run_gyre("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option :
         {"--headless", "--steps", "--seed", "--data-dir", "--input", "--trace", "--trace-entities",
          "--screenshot", "--size", "--fullscreen", "--only-attack"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(command_line, bad_options_and_values_exit_with_2_and_say_why) {
    const auto dir = temp_dir("cli");
    write_file(dir / "bad.txt", "1 key left down\n2 jump\n");
    write_file(dir / "back.txt", "5 key left down\n3 key left up\n");
    struct row {
        std::string args, says;
    };
    const row rows[] = {
        {"--no-such-option", "no-such-option"},
        {"--headless --steps lots", "steps"},
        {"--headless", "--steps"},
        {"--screenshot x.png --steps 3 --size 12", "--size"},
        {"--headless --steps 3 --only-attack att_nothing", "att_nothing"},
        {"--headless --steps 3 --input " + (dir / "bad.txt").string(),
         "input script line 2: unknown event"},
        {"--headless --steps 3 --input " + (dir / "back.txt").string(), "input script line 2:"},
        {"--headless --steps 3 --input " + (dir / "missing.txt").string(), "missing.txt"},
    };
    for (const auto& r : rows) {
        const auto out = run_gyre(r.args + " --data-dir " + dir.string());
        EXPECT_EQ(out.status, 2) << r.args;
        EXPECT_NE(out.output.find(r.says), std::string::npos) << r.args << ": " << out.output;
    }
}

TEST(command_line, no_display_is_one_clear_line_and_status_1) {
    const auto dir = temp_dir("nodisplay");
    const auto r = run_gyre("--data-dir " + dir.string(),
                            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("gyre: cannot open a window"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

} // namespace
} // namespace gyre::testing
