// The board page in Debian's chromium, headless, against the real service: its content, names
// set as text even when the database holds markup, a search by name, and pictures at a
// desktop's and a phone's size to look at (kept in the build folder).
#include "api_fixture.h"
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace gyre::boards::kit {
namespace {

using json = nlohmann::json;

// Runs chromium on a URL with more arguments; what it printed.
std::string chromium(const temp_folder& profile, const std::string& url, const std::string& more) {
    // Each call with the same profile overwrites this file, so the text must be read before the
    // next call.
    const std::string out = (profile.path() / "chromium.out").string();
    // The virtual time budget lets the page's scripts run for up to 8000 ms of the browser's own
    // clock before the page is dumped or pictured. If chromium hangs, timeout ends it after 90
    // seconds with a status other than 0, and the check on system() fails.
    std::string command = "timeout 90 chromium --headless --disable-gpu --disable-quic "
                          "--no-first-run --disable-background-networking "
                          "--disable-component-update --disable-sync --hide-scrollbars "
                          "--virtual-time-budget=8000 --user-data-dir='" +
                          (profile.path() / "profile").string() + "' ";
    // Chromium will not start as root with its sandbox on.
    if (geteuid() == 0) command += "--no-sandbox ";
    // Standard error is dropped so that chromium's own messages do not mix with the dumped page.
    command += more + " '" + url + "' >'" + out + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class page_test : public api_test {
  protected:
    void SetUp() override {
        api_test::SetUp();
        // A failed ASSERT in the base's SetUp only returns from that function, so without this
        // check the code would go on with a service that may not be there.
        if (HasFatalFailure()) return;
        // The name Ada is given twice so that the search has two players to find under one name.
        for (const char* name : {"Ada", "Bob", "Ada", "Quinn"}) {
            const test_player p = make_player(*c, name);
            ASSERT_EQ(play(p, take_ticket(*c, p, "all-time")).status, 200);
            players.push_back(p);
        }
        // A name no client could give, written into the database by hand: the page must show
        // it as text.
        sqlite3* db = nullptr;
        // A second connection to the file the running server uses. It comes after the runs are
        // played, since the UPDATE needs their rows to exist.
        ASSERT_EQ(sqlite3_open((folder.path() / "boards.db").c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE bests SET name = '<img src=x id=injected>' WHERE "
                                "player_id = '" +
                                players[3].id + "'";
        // SQLITE_OK also comes back when no row matches; that the name really changed shows only
        // when the page is searched for it.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // The query must bring its own question mark, as in ?name=ada.
    std::string url(const std::string& query = "") const {
        return "http://127.0.0.1:" + std::to_string(server->port()) + "/" + query;
    }

    // In order of creation: 0 and 2 are the Adas, 1 is Bob, and 3 is Quinn, whose name on the
    // board is replaced by markup.
    std::vector<test_player> players;
    temp_folder profile;
};

TEST_P(page_test, the_page_shows_the_board_with_names_as_text_and_each_replay) {
    const http_answer page = c->get("/");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.headers.at("content-security-policy").find("script-src 'self'"),
              std::string::npos);
    // No script, style or picture from elsewhere.
    EXPECT_EQ(page.text.find("//"), std::string::npos) << page.text;

    // This is the document after its scripts have run, while page.text above is the HTML as
    // served.
    const std::string dom = chromium(profile, url(), "--dump-dom");
    ASSERT_NE(dom.find("id=\"board\""), std::string::npos) << dom;
    EXPECT_NE(dom.find("4 players"), std::string::npos) << dom;
    // The page shows # and the first four characters of the player's id, which tells players of
    // the same name apart.
    for (const test_player& p : players)
        EXPECT_NE(dom.find("#" + p.id.substr(0, 4)), std::string::npos) << p.id << dom;
    const std::string board = c->get("/v1/boards/all-time").text;
    for (const auto& e : json::parse(board)["entries"])
        EXPECT_NE(dom.find("/v1/runs/" + e["run"].get<std::string>() + "/replay"),
                  std::string::npos)
            << dom;
    // A dumped text node has its angle brackets escaped, so this form shows that the name was set
    // as text.
    EXPECT_NE(dom.find("&lt;img src=x id=injected&gt;"), std::string::npos) << dom;
    // Had the name been parsed as markup, the dump would write the attribute with quotes. The text
    // form has none, so the two checks cannot be confused.
    EXPECT_EQ(dom.find("id=\"injected\""), std::string::npos) << dom;
    // No game is served here, so nothing links to one.
    EXPECT_EQ(dom.find("class=\"watch\""), std::string::npos) << dom;
}

TEST_P(page_test, a_search_by_name_finds_every_player_of_it) {
    // The players are called Ada and the search says ada: case must not matter.
    const std::string dom = chromium(profile, url("?name=ada"), "--dump-dom");
    const auto found = dom.find("id=\"found\"");
    ASSERT_NE(found, std::string::npos) << dom;
    EXPECT_EQ(dom.find("id=\"found\" hidden"), std::string::npos) << dom;
    // The search looks only between the id and the section's end. The full board names the same
    // players elsewhere in the page and would otherwise satisfy the checks below.
    const std::string section = dom.substr(found, dom.find("</section>", found) - found);
    EXPECT_NE(section.find("class=\"marked\""), std::string::npos) << section;
    EXPECT_NE(section.find("#" + players[0].id.substr(0, 4)), std::string::npos) << section;
    EXPECT_NE(section.find("#" + players[2].id.substr(0, 4)), std::string::npos) << section;
}

TEST_P(page_test, pictures_at_a_desktops_and_a_phones_size) {
    for (const auto& [size, file] : {std::pair{"1280,900", "boards-page-desktop.png"},
                                     std::pair{"390,844", "boards-page-phone.png"}}) {
        const std::string path = std::string(GYRE_BOARDS_PICTURES) + "/" + file;
        // A picture left by an earlier run would pass the checks even if chromium wrote none this
        // time.
        std::remove(path.c_str());
        chromium(profile, url("?name=Bob"),
                 std::string("--window-size=") + size + " --screenshot='" + path + "'");
        std::ifstream in(path, std::ios::binary);
        char magic[8] = {};
        in.read(magic, 8);
        // A PNG file begins with the byte 0x89 and then the letters PNG, hence the skip of one. If
        // the file is missing, magic stays all zeros and the comparison fails.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << path;
        in.seekg(0, std::ios::end);
        EXPECT_GT(in.tellg(), 5000) << "a picture of nothing: " << path;
    }
}

// The same board with a web build of the game served beside it.
class watch_page_test : public page_test {
  protected:
    // The folder is filled in the constructor because it runs before SetUp, which needs a running
    // server, and the server refuses a web root without index.html.
    watch_page_test() {
        std::ofstream(web.path() / "index.html") << "<!doctype html><title>Gyre</title>\n";
    }
    std::vector<std::string> options() const override {
        return {"--web-root", web.path().string()};
    }
    temp_folder web;
};

TEST_P(watch_page_test, each_run_has_a_watch_link_that_plays_its_replay_in_the_game) {
    const std::string dom = chromium(profile, url(), "--dump-dom");
    const json board = json::parse(c->get("/v1/boards/all-time").text);
    // Without this an empty board would skip the loop and pass.
    ASSERT_EQ(board["entries"].size(), players.size());
    for (const auto& e : board["entries"]) {
        const std::string run = e["run"];
        const std::string link = "href=\"/play/?replay=/v1/runs/" + run + "/replay\"";
        const auto at = dom.find(link);
        ASSERT_NE(at, std::string::npos) << run << dom;
        // In the run's own row, beside its download.
        const auto row = dom.rfind("<tr", at);
        // From the link, the nearest row start backwards and the nearest row end forwards enclose
        // its own row, so a neighbour's links cannot count.
        const auto row_end = dom.find("</tr>", at);
        const std::string tr = dom.substr(row, row_end - row);
        EXPECT_NE(tr.find("class=\"watch\""), std::string::npos) << tr;
        EXPECT_NE(tr.find("href=\"/v1/runs/" + run + "/replay\""), std::string::npos) << tr;
        // The score is shown in seconds: a score of 1 must appear as "1 s".
        EXPECT_NE(tr.find(std::to_string(e["score"].get<int>()) + " s"), std::string::npos) << tr;
    }
}

// SetUp edits boards.db through sqlite3, so these tests need the SQLite backend.
INSTANTIATE_TEST_SUITE_P(on, page_test, ::testing::Values(backend::sqlite), backend_name);
INSTANTIATE_TEST_SUITE_P(on, watch_page_test, ::testing::Values(backend::sqlite), backend_name);

} // namespace
} // namespace gyre::boards::kit
