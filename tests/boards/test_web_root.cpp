// The game's web build served by the real service at /play, from a small folder laid out as
// `make web` lays it out: every file with its type and its bytes, folders by their page and
// never listed, nothing outside the folder however the path is spelt or linked, answers a
// browser can cache, and no /play at all without --web-root.
#include "boards/kit/service.h"
#include <fstream>
#include <gtest/gtest.h>
#include <zlib.h>

namespace gyre::boards::kit {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A raw answer read off the wire: the status, the headers in lower case, the body.
struct wire_answer {
    int status = 0;
    std::map<std::string, std::string> headers;
    std::string body;
};

// Sends a GET (or HEAD) of `target` exactly as written, with these headers beside.
wire_answer exchange(int port, const std::string& target, const std::string& headers = "",
                     const std::string& method = "GET") {
    const std::string said =
        raw_exchange(port,
                     method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers +
                         "Connection: close\r\n\r\n",
                     10);
    wire_answer a;
    const auto end = said.find("\r\n\r\n");
    if (said.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return a;
    a.status = std::atoi(said.c_str() + 9);
    std::size_t at = said.find("\r\n") + 2;
    while (at < end) {
        const auto eol = said.find("\r\n", at);
        const std::string line = said.substr(at, eol - at);
        const auto colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // A header said twice is kept twice, so that a test can see it.
        const auto [it, fresh] = a.headers.emplace(name, value);
        if (!fresh) it->second += "\n" + value;
        at = eol + 2;
    }
    a.body = said.substr(end + 4);
    return a;
}

// A header of an answer, empty when it has none.
template <typename answer> std::string header(const answer& a, const std::string& name) {
    const auto it = a.headers.find(name);
    return it == a.headers.end() ? std::string() : it->second;
}

class web_root_test : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path web = folder.path() / "web";
        write(web / "index.html", "<!doctype html><title>Gyre</title>\n");
        write(web / "gyre-page.js", "'use strict';\n");
        write(web / "gyre.js", std::string(20000, 'x') + "\n");
        // Every byte value, over more than one of the server's reads.
        std::string wasm("\0asm", 4);
        for (int i = 0; i < 300000; ++i) wasm.push_back(static_cast<char>((i * 7919) & 255));
        write(web / "gyre.wasm", wasm);
        write(web / "gyre.data", std::string("data\0\xff", 6));
        write(web / "notes.unknown-kind", "?");
        write(web / ".hidden", "hidden");
        write(web / "game" / "index.html", "<!doctype html><title>Another</title>\n");
        fs::create_directories(web / "sub");
        write(web / "sub" / "inner.txt", "inner");
        // Beside the folder, never to be served: the database's neighbour and a folder.
        write(folder.path() / "secret.txt", "the secret");
        write(folder.path() / "outside" / "secret.txt", "the secret");
        fs::create_symlink(folder.path() / "secret.txt", web / "link-out");
        fs::create_symlink(folder.path() / "outside", web / "linked-out");
        fs::create_symlink("gyre.js", web / "link-in");
        server =
            std::make_unique<boards_process>("sqlite:" + (folder.path() / "boards.db").string(),
                                             std::vector<std::string>{"--web-root", web.string()});
        c = std::make_unique<client>(server->port());
    }

    std::string file(const std::string& name) const {
        std::ifstream in(folder.path() / "web" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    temp_folder folder;
    std::unique_ptr<boards_process> server;
    std::unique_ptr<client> c;
};

TEST_F(web_root_test, each_file_goes_out_with_its_type_and_its_bytes) {
    struct row {
        const char* path;
        const char* file;
        const char* type;
    };
    const row rows[] = {
        {"/play/", "index.html", "text/html; charset=utf-8"},
        {"/play/index.html", "index.html", "text/html; charset=utf-8"},
        {"/play/gyre-page.js", "gyre-page.js", "text/javascript; charset=utf-8"},
        {"/play/gyre.js", "gyre.js", "text/javascript; charset=utf-8"},
        {"/play/gyre.wasm", "gyre.wasm", "application/wasm"},
        {"/play/gyre.data", "gyre.data", "application/octet-stream"},
        {"/play/notes.unknown-kind", "notes.unknown-kind", "application/octet-stream"},
        {"/play/game/", "game/index.html", "text/html; charset=utf-8"},
        {"/play/sub/inner.txt", "sub/inner.txt", "text/plain; charset=utf-8"},
        // A link that stays inside the folder is followed.
        {"/play/link-in", "gyre.js", "text/javascript; charset=utf-8"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.path);
        const http_answer a = c->get(r.path);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(header(a, "content-type"), r.type);
        EXPECT_EQ(a.text, file(r.file));
        EXPECT_EQ(header(a, "x-content-type-options"), "nosniff");
    }
}

TEST_F(web_root_test, nothing_outside_the_folder_and_no_listing_is_ever_served) {
    // Each as the bytes of the request line, so that no client tidies the path first.
    const char* const targets[] = {
        "/play/../secret.txt",
        "/play/../boards.db",
        "/play/..%2fsecret.txt",
        "/play/%2e%2e/secret.txt",
        "/play/%2E%2E%2Fsecret.txt",
        "/play/sub/../../secret.txt",
        "/play/sub/%2e%2e/%2e%2e/secret.txt",
        "/play/link-out",
        "/play/linked-out/secret.txt",
        "/play/linked-out/",
        "/play//etc/passwd",
        "/play/%2fetc%2fpasswd",
        "/play/.hidden",
        "/play/./gyre.js",
        "/play/gyre.js/",
        "/play/gyre.js%00.html",
        "/play/missing.js",
        "/play/sub/",
        "/play/sub",
        "/playground",
    };
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        const wire_answer a = exchange(server->port(), target);
        EXPECT_EQ(a.status, 404) << a.body;
        EXPECT_EQ(a.body.find("the secret"), std::string::npos);
        EXPECT_EQ(a.body.find("inner.txt"), std::string::npos);
        EXPECT_EQ(a.body.find("root:"), std::string::npos);
    }
}

TEST_F(web_root_test, a_folder_asked_for_without_its_slash_is_sent_to_it_query_and_all) {
    struct row {
        const char* target;
        const char* location;
    };
    const row rows[] = {
        {"/play", "/play/"},
        {"/play?replay=/v1/runs/abc/replay", "/play/?replay=/v1/runs/abc/replay"},
        {"/play/game", "/play/game/"},
        {"/play/game?seed=3", "/play/game/?seed=3"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.target);
        const wire_answer a = exchange(server->port(), r.target);
        EXPECT_EQ(a.status, 301);
        EXPECT_EQ(header(a, "location"), r.location);
    }
}

TEST_F(web_root_test, a_browser_keeps_each_file_and_asks_again_whether_it_changed) {
    const wire_answer first = exchange(server->port(), "/play/gyre.wasm");
    ASSERT_EQ(first.status, 200);
    // One Cache-Control, the page's own: asked again on every load, since the build's file
    // names stay the same from one build to the next.
    EXPECT_EQ(header(first, "cache-control"), "no-cache");
    const std::string tag = header(first, "etag");
    ASSERT_FALSE(tag.empty());
    EXPECT_EQ(first.body, file("gyre.wasm"));

    const wire_answer same =
        exchange(server->port(), "/play/gyre.wasm", "If-None-Match: \"other\", " + tag + "\r\n");
    EXPECT_EQ(same.status, 304);
    EXPECT_EQ(same.body, "");

    // A new build: a new tag, and the new bytes for the old one.
    write(folder.path() / "web" / "gyre.wasm", std::string("\0asm, built again", 17));
    const wire_answer changed =
        exchange(server->port(), "/play/gyre.wasm", "If-None-Match: " + tag + "\r\n");
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(header(changed, "etag"), tag);
    EXPECT_EQ(changed.body, file("gyre.wasm"));

    // The API's answers are still never kept.
    EXPECT_EQ(header(exchange(server->port(), "/v1/health"), "cache-control"), "no-store");
}

// gzip's bytes undone.
std::string gunzip(const std::string& packed) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        char buffer[65536];
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    EXPECT_EQ(status, Z_STREAM_END);
    inflateEnd(&z);
    return out;
}

TEST_F(web_root_test, each_file_goes_compressed_to_a_browser_that_takes_it) {
    struct row {
        const char* file;
        const char* accept;
        bool packed;
    };
    const row rows[] = {
        {"gyre.js", "gzip, deflate", true},
        {"gyre.wasm", "gzip, deflate, br", true},
        {"gyre.wasm", "GZIP;q=0.5", true},
        {"gyre.data", "*", true},
        {"gyre.wasm", "gzip;q=0, deflate", false},
        {"gyre.wasm", "identity", false},
        {"gyre.wasm", "", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.file) + " with Accept-Encoding: " + r.accept);
        const std::string accept =
            *r.accept ? std::string("Accept-Encoding: ") + r.accept + "\r\n" : "";
        const wire_answer a = exchange(server->port(), std::string("/play/") + r.file, accept);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(header(a, "vary"), "Accept-Encoding");
        if (r.packed) {
            EXPECT_EQ(header(a, "content-encoding"), "gzip");
            EXPECT_EQ(gunzip(a.body), file(r.file));
        } else {
            EXPECT_EQ(header(a, "content-encoding"), "");
            EXPECT_EQ(a.body, file(r.file));
        }
    }
    // Once made, the compressed file is kept until the file changes.
    const auto packed = [&] {
        return exchange(server->port(), "/play/gyre.wasm", "Accept-Encoding: gzip\r\n").body;
    };
    EXPECT_LT(packed().size(), file("gyre.wasm").size());
    write(folder.path() / "web" / "gyre.wasm", std::string("\0asm, built again", 17));
    EXPECT_EQ(gunzip(packed()), file("gyre.wasm"));
}

TEST_F(web_root_test, a_head_gives_the_size_alone) {
    const wire_answer head = exchange(server->port(), "/play/gyre.wasm", "", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(header(head, "content-length"), std::to_string(file("gyre.wasm").size()));
    EXPECT_EQ(head.body, "");
}

TEST_F(web_root_test, the_board_page_links_to_the_game_only_when_it_is_served) {
    EXPECT_NE(c->get("/").text.find("<body data-play=\"/play/\">"), std::string::npos);
    temp_folder other;
    boards_process plain("sqlite:" + (other.path() / "boards.db").string());
    const client p(plain.port());
    EXPECT_NE(p.get("/").text.find("<body>"), std::string::npos);
    for (const char* path : {"/play", "/play/", "/play/index.html"}) {
        SCOPED_TRACE(path);
        const http_answer a = p.get(path);
        EXPECT_EQ(a.status, 404);
        EXPECT_EQ(a.json["error"], "not_found");
    }
}

} // namespace
} // namespace gyre::boards::kit
