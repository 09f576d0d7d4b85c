// The online boards under [boards]: off and without a service unless the file says otherwise,
// an unreadable value falling back with one warning, and a service's address read one way.
#include "settings/board_settings.h"
#include "settings/settings_fixture.h"
#include <sstream>

namespace gyre::testing {
namespace {

TEST_F(settings, the_boards_read_back_and_an_unreadable_value_falls_back_once) {
    struct row {
        const char* what;
        const char* file;
        bool enabled;
        const char* url; // as written back; "" for none
        std::vector<std::string> warned;
    };
    const row rows[] = {
        {"no file", "", false, "", {}},
        {"on, with a service",
         "[boards]\nenabled=1\nurl=http://127.0.0.1:8080\n",
         true,
         "http://127.0.0.1:8080",
         {}},
        {"off by its word", "[Boards]\nenabled = 0\nurl =\n", false, "", {}},
        {"a blank address is none", "[boards]\nenabled=1\nurl=   \n", true, "", {}},
        {"words and fractions",
         "[boards]\nenabled=yes\nurl=boards.example\n",
         false,
         "",
         {"enabled", "url"}},
        {"on by a fraction is not on", "[boards]\nenabled=1.5\n", false, "", {"enabled"}},
        {"hexadecimal", "[boards]\nenabled=0x1\n", false, "", {"enabled"}},
        {"another scheme", "[boards]\nurl=ftp://boards.lan/\n", false, "", {"url"}},
        {"a user in the address", "[boards]\nurl=http://ada@boards.lan\n", false, "", {"url"}},
        {"a query", "[boards]\nurl=http://boards.lan/?x=1\n", false, "", {"url"}},
        {"a port past the last",
         "[boards]\nenabled=1\nurl=http://boards.lan:70000\n",
         true,
         "",
         {"url"}},
        {"no host", "[boards]\nurl=https://:8080/\n", false, "", {"url"}},
        {"a host of spaces", "[boards]\nurl=http://bo ards/\n", false, "", {"url"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        put(r.file);
        settings_file storage(dir);
        std::ostringstream warnings;
        const board_settings b = read_board_settings(storage, &warnings);
        EXPECT_EQ(b.enabled, r.enabled);
        EXPECT_EQ(b.url ? b.url->text : std::string(), r.url);
        const std::string said = warnings.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), static_cast<long>(r.warned.size()))
            << said;
        for (const auto& key : r.warned)
            EXPECT_NE(said.find("[boards] " + key + " = \""), std::string::npos) << said;
        EXPECT_EQ(text(), r.file) << "reading wrote to the file";
    }
}

TEST_F(settings, the_boards_are_written_back_as_they_read) {
    put("# mine\n[boards]\nurl=HTTP://Boards.LAN:80/api/\n");
    settings_file storage(dir);
    const board_settings read = read_board_settings(storage, nullptr);
    ASSERT_TRUE(read.url);
    ASSERT_TRUE(write_boards_enabled(storage, true));
    ASSERT_TRUE(write_boards_url(storage, read.url));
    settings_file again(dir);
    const board_settings back = read_board_settings(again, nullptr);
    EXPECT_TRUE(back.enabled);
    EXPECT_EQ(back.url, read.url);
    EXPECT_EQ(text().rfind("# mine\n", 0), 0u) << "the player's lines stay";
    ASSERT_TRUE(write_boards_url(again, std::nullopt));
    EXPECT_FALSE(read_board_settings(again, nullptr).url);
}

TEST(service_address, an_address_is_read_one_way_or_refused_with_its_reason) {
    struct row {
        const char* given;
        const char* text; // as written back, or nullptr when refused
        int port;
        const char* path;
    };
    const row rows[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", 8080, ""},
        {"  HTTPS://Boards.Example.ORG/  ", "https://boards.example.org", 443, ""},
        {"https://boards.lan:443/gyre/api//", "https://boards.lan/gyre/api", 443, "/gyre/api"},
        {"http://boards.lan:80", "http://boards.lan", 80, ""},
        {"http://[::1]:9000/x", "http://[::1]:9000/x", 9000, "/x"},
        {"http://[fe80::1]", "http://[fe80::1]", 80, ""},
        {"boards.lan:8080", nullptr, 0, ""},
        {"http://", nullptr, 0, ""},
        {"http://boards.lan:0", nullptr, 0, ""},
        {"http://boards.lan:-1", nullptr, 0, ""},
        {"http://boards.lan:8080:9", nullptr, 0, ""},
        {"http://boards..lan", nullptr, 0, ""},
        {"http://.lan", nullptr, 0, ""},
        {"http://[zz::1]", nullptr, 0, ""},
        {"http://boards.lan/a b", nullptr, 0, ""},
        {"http://boards.lan#top", nullptr, 0, ""},
        {"http://me:secret@boards.lan", nullptr, 0, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.given);
        const auto a = parse_service_address(r.given);
        if (!r.text) {
            ASSERT_FALSE(a.ok());
            EXPECT_FALSE(a.error().empty());
            continue;
        }
        ASSERT_TRUE(a.ok()) << a.error();
        EXPECT_EQ(a->text, r.text);
        EXPECT_EQ(a->port, r.port);
        EXPECT_EQ(a->path, r.path);
        // What is written back reads back the same.
        EXPECT_EQ(parse_service_address(a->text).value(), *a);
    }
    EXPECT_FALSE(parse_service_address("http://" + std::string(3000, 'a')).ok());
}

} // namespace
} // namespace gyre::testing
