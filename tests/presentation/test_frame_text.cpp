// The lines of text a window showed: the field's and the overlay's, captions before their
// texts, each line once in the order it first came, whatever frames repeat it.
#include "presentation/frame_text.h"
#include <fstream>
#include <gtest/gtest.h>

namespace gyre {
namespace {

// Pairs are caption then text. Field pairs go into `texts` and overlay pairs through `add`, so a
// row can tell the two sources apart.
frame with(std::vector<std::pair<std::string, std::string>> field,
           std::vector<std::pair<std::string, std::string>> overlay) {
    frame f;
    for (auto& [caption, text] : field) {
        text_item t;
        t.caption = caption;
        t.text = text;
        f.texts.push_back(t);
    }
    for (auto& [caption, text] : overlay) {
        overlay_text t;
        t.caption = caption;
        t.text = text;
        f.add(t);
    }
    // Put in by every call, so each frame a test feeds in also holds an overlay item that must
    // yield no line.
    f.add(overlay_rect{0, 0, 10, 10}); // no words
    return f;
}

TEST(shown_text, keeps_each_line_once_in_the_order_first_shown) {
    struct row {
        const char* what;
        std::vector<frame> frames;
        std::string text;
    };
    // An empty caption adds no leading space, while BEST and 40 join as "BEST 40". In the last row
    // the second frame adds only "2" and the third only "Daily #1", their other lines being kept
    // already.
    const row rows[] = {
        {"nothing shown", {}, ""},
        {"the field's texts before the overlay's",
         {with({{"", "12"}}, {{"", "Daily #3 \u00b7 All time #2"}, {"BEST", "40"}})},
         "12\nDaily #3 \u00b7 All time #2\nBEST 40\n"},
        {"a line repeated by later frames is kept once",
         {with({{"", "1"}}, {{"", "Daily: sending"}}), with({{"", "2"}}, {{"", "Daily: sending"}}),
          with({{"", "1"}}, {{"", "Daily #1"}})},
         "1\nDaily: sending\n2\nDaily #1\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Lines pile up across calls to `saw`, so each row needs its own collector.
        shown_text seen;
        for (const frame& f : r.frames) seen.saw(f);
        EXPECT_EQ(seen.text(), r.text);
    }
}

TEST(shown_text, is_written_whole_or_the_failure_is_named) {
    const auto file = std::filesystem::temp_directory_path() / "gyre-shown-text-test.txt";
    shown_text seen;
    seen.saw(with({}, {{"", "Replay over: 9 s, as recorded"}}));
    ASSERT_TRUE(seen.write(file).ok());
    std::ifstream in(file);
    // The extra parentheses round the first iterator stop this from being parsed as a function
    // declaration.
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "Replay over: 9 s, as recorded\n");
    std::filesystem::remove(file);
    // The same collector still holds its line, so only the path differs from the write that
    // succeeded.
    const auto nowhere = seen.write(std::filesystem::path("/nonexistent-folder") / "t.txt");
    ASSERT_FALSE(nowhere.ok());
    EXPECT_NE(nowhere.error().find("nonexistent-folder"), std::string::npos) << nowhere.error();
}

} // namespace
} // namespace gyre
