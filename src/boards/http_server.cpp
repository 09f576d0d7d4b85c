/*
 * Puts a board_service on HTTP with httplib. A request first meets the pre-routing handler, which
 * checks the address's allowance and the declared body size; then a route takes the path pieces,
 * parameters and token out of it, and send() copies the service's reply onto the response. An
 * exception on the way becomes a 503 and a log line, and an error response without a body is given
 * one by the error handler. The handlers run on pool threads and share one impl. The constructor
 * binds the port, so serve() comes after it and runs until stop().
 */
#include "boards/http_server.h"
#include "boards/page.h"
#include "boards/web_root.h"
#include <algorithm>
#include <cctype>
#include <httplib.h>
#include <mutex>
#include <optional>

namespace gyre::boards {

// What the handlers share. The options are copied, but the service and the log are references and
// must outlive the server. Members are destroyed from the last to the first, so the httplib server
// goes before the limits, the web root and the mutex that its handlers use.
struct http_server::impl {
    impl(board_service& s, const http_options& o, std::ostream& l)
        : service(s), options(o), log(l),
          per_address(o.requests_per_minute, std::chrono::seconds(60)),
          players(o.players_per_hour, std::chrono::seconds(3600)) {}

    board_service& service;
    http_options options;
    std::ostream& log;
    std::mutex log_mutex;
    rate_limit per_address;
    rate_limit players;
    std::optional<web_root> web;
    httplib::Server server;
    int port = 0;

    // The client's address: the peer's, or the last hop a trusted proxy names.
    std::string client_of(const httplib::Request& req) const {
        // The header counts only when the peer itself is on the list. Taken from just anyone, it
        // would let a client choose the address its requests are counted under.
        for (const std::string& proxy : options.trusted_proxies) {
            if (proxy != req.remote_addr) continue;
            const std::string forwarded = req.get_header_value("X-Forwarded-For");
            if (forwarded.empty()) break;
            // The last entry is the one the nearest proxy added; those before it may come from the
            // client. "a, b" gives "b" once trimmed. Without a comma rfind() gives npos, npos + 1
            // wraps to 0, and the whole header is taken.
            std::string last = forwarded.substr(forwarded.rfind(',') + 1);
            while (!last.empty() && last.front() == ' ') last.erase(0, 1);
            while (!last.empty() && last.back() == ' ') last.pop_back();
            // A last entry of nothing but spaces is passed over, and the peer's own address stands
            // in for it.
            if (!last.empty()) return last;
        }
        return req.remote_addr;
    }

    // Handlers on several threads log at once: the lock keeps their lines whole, and std::endl
    // flushes each one as it is written.
    void note(const std::string& line) {
        std::lock_guard lock(log_mutex);
        log << line << std::endl;
    }
};

namespace {

void send(httplib::Response& res, const reply& r) {
    res.status = r.status;
    for (const auto& [name, value] : r.headers) res.set_header(name.c_str(), value);
    res.set_content(r.body, r.type.c_str());
}

void refuse(httplib::Response& res, const refusal& r) {
    send(res, refused(r));
}

// A parameter that is absent and one that is given empty both reach the service as an empty
// string.
std::string query(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

std::string authorization(const httplib::Request& req) {
    return req.get_header_value("Authorization");
}

// A path beneath /play, each byte but a letter, a digit, "-._~" and "/" written as %XX.
std::string encoded_path(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned char, since std::isalnum must not be given a negative value and the shift
    // below needs an index from 0 to 15.
    for (unsigned char ch : path) {
        if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/') {
            out.push_back(static_cast<char>(ch));
        } else {
            out.push_back('%');
            // The high four bits, then the low four: a space, 0x20, becomes %20. A line break
            // becomes %0A, so it cannot end the Location header early.
            out.push_back(hex[ch >> 4]);
            out.push_back(hex[ch & 15]);
        }
    }
    return out;
}

// The request's query as it came, with its "?"; empty when it had none.
std::string query_of(const httplib::Request& req) {
    // Cut from the raw target, which is still encoded, so it can go into a Location as it stands:
    // "/play?run=abc" gives "?run=abc".
    const auto mark = req.target.find('?');
    return mark == std::string::npos ? std::string() : req.target.substr(mark);
}

void redirect(httplib::Response& res, const std::string& to) {
    res.status = 301;
    res.set_header("Location", to);
    res.set_content("", "text/plain");
}

// Whether an If-None-Match header names the tag (or any).
bool names_tag(const std::string& header, const std::string& tag) {
    // Compared weakly, as a GET's are: W/"x" and "x" are the same.
    const auto strong = [](std::string t) {
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.erase(0, 1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
        // Takes off the weak mark, so that W/"x" becomes "x" before the two are compared.
        return t.rfind("W/", 0) == 0 ? t.substr(2) : t;
    };
    const std::string want = strong(tag);
    std::size_t from = 0;
    // Goes through the comma-separated entries. For the header "a", W/"b" and the tag "b", the
    // first entry differs and the second matches once its space and its W/ are gone.
    while (from <= header.size()) {
        const auto comma = header.find(',', from);
        // At the last entry comma is npos, and the huge length that comes of the subtraction makes
        // substr() take all that is left.
        const std::string one = strong(header.substr(from, comma - from));
        if (one == "*" || one == want) return true;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return false;
}

// What is sent gzipped to a client that takes it: the page's text, the WebAssembly and the
// data; not pictures and fonts, which are compressed already.
bool packable(const std::string& type) {
    // Only the text types are matched by their beginning, so that "text/html; charset=utf-8"
    // passes; the others must match to the letter.
    return type.rfind("text/", 0) == 0 || type == "application/json" || type == "image/svg+xml" ||
           type == "application/wasm" || type == "application/octet-stream";
}

// Whether the client's Accept-Encoding takes gzip (not refused with q=0).
bool takes_gzip(const httplib::Request& req) {
    const std::string header = req.get_header_value("Accept-Encoding");
    std::size_t from = 0;
    while (from < header.size()) {
        // Without a further comma the entry ends with the header, and from then lands past the
        // end, which stops the loop.
        const auto comma = std::min(header.find(',', from), header.size());
        std::string one = header.substr(from, comma - from);
        from = comma + 1;
        one.erase(std::remove_if(one.begin(), one.end(), [](char ch) { return ch == ' '; }),
                  one.end());
        // Lower case throughout, so that "GZIP;Q=0" reads the same as "gzip;q=0".
        for (char& ch : one) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const auto semi = one.find(';');
        const std::string name = one.substr(0, semi);
        if (name != "gzip" && name != "*") continue;
        const std::string q = semi == std::string::npos ? "" : one.substr(semi + 1);
        // A weight made of zeros and dots alone is a refusal: "q=0" and "q=0.000" are, while
        // "q=0.5" is not, because of its 5.
        if (q.rfind("q=", 0) == 0 && q.find_first_not_of("0.", 2) == std::string::npos)
            return false;
        return true;
    }
    return false;
}

// Sends shared bytes without copying them for each answer.
void send_bytes(httplib::Response& res, std::shared_ptr<const std::string> bytes,
                const std::string& type) {
    // The lambda holds a share of the bytes, so they live until the answer is sent, whoever else
    // lets go of them. Each call writes 64 KiB at most, and httplib calls again from the new
    // offset until all is sent.
    res.set_content_provider(
        bytes->size(), type,
        [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(bytes->data() + offset, std::min<std::size_t>(length, 64 * 1024));
        });
}

// A file of the web build. Every one is asked for again on each load (the page's names stay
// the same from one build to the next), and answered 304 when the client has it already.
void send_web_file(const web_root& root, const web_lookup& found, const httplib::Request& req,
                   httplib::Response& res) {
    // A lookup ends in one of three ways, tried in this order: a redirect, nothing found, or a
    // file.
    if (!found.redirect.empty()) {
        redirect(res, "/play/" + encoded_path(found.redirect) + query_of(req));
        return;
    }
    if (!found.file) {
        refuse(res, {404, "not_found", "there is nothing at this path"});
        return;
    }
    const std::shared_ptr<web_file> file = found.file;
    // set_header() adds a header and does not replace one, so the server's default no-store has to
    // go first, or both would be sent.
    res.headers.erase("Cache-Control");
    res.set_header("Cache-Control", "no-cache");
    res.set_header("ETag", file->etag());
    // The ETag and Cache-Control are set before this test, so a 304 carries them too.
    if (names_tag(req.get_header_value("If-None-Match"), file->etag())) {
        res.status = 304;
        return;
    }
    // Compressed once for each version of the file, and kept; anything larger than a web
    // build would hold is streamed from the file as it is.
    constexpr std::uint64_t packed_at_most = 64 << 20;
    if (packable(file->type()) && file->size() <= packed_at_most) {
        // Set whether or not the answer is gzipped: a cache between must keep the two forms apart,
        // or it could hand gzip to a client that cannot read it.
        res.set_header("Vary", "Accept-Encoding");
        if (takes_gzip(req)) {
            // When there is no gzipped form to be had, control falls through to the plain file
            // below.
            if (auto packed = root.gzipped(*file)) {
                res.set_header("Content-Encoding", "gzip");
                send_bytes(res, std::move(packed), file->type());
                return;
            }
        }
    }
    // The lambda's share in the file keeps it alive until the last piece is sent. A piece is at
    // most 64 KiB, so a large file is not held in memory whole.
    res.set_content_provider(
        static_cast<std::size_t>(file->size()), file->type(),
        [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            char buffer[64 * 1024];
            // n may be less than was asked for; just those bytes are written, and the next call
            // goes on after them.
            const std::size_t n = file->read(offset, buffer, std::min(length, sizeof buffer));
            // A file cut short while it was sent: the connection ends rather than lie.
            if (n == 0) return false;
            return sink.write(buffer, n);
        });
}

} // namespace

http_server::http_server(board_service& service, const http_options& o, std::ostream& log)
    : impl_(std::make_unique<impl>(service, o, log)) {
    auto& svr = impl_->server;
    // The handlers keep this reference. It stays good because the impl is on the heap and is owned
    // by this object, which cannot be copied.
    impl& self = *impl_;
    // Opened before the port is bound, so a web root that will not do stops the construction with
    // no address taken.
    if (!o.web_root.empty()) impl_->web.emplace(o.web_root);
    const std::size_t threads = o.threads;
    // httplib calls this when it starts to listen and takes ownership of the pool. The count is
    // captured by value, because o may be gone by then.
    svr.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    svr.set_read_timeout(o.read_timeout, 0);
    svr.set_write_timeout(o.read_timeout, 0);
    // A connection kept alive holds its pool thread, so an idle one is let go after 5 seconds and
    // a busy one after 100 requests.
    svr.set_keep_alive_timeout(5);
    svr.set_keep_alive_max_count(100);
    svr.set_payload_max_length(o.body_bytes);
    svr.set_default_headers({{"Cache-Control", "no-store"},
                             {"X-Content-Type-Options", "nosniff"},
                             {"Referrer-Policy", "no-referrer"}});

    // Every request, before its body is read: the address's allowance, then the body's size
    // as the client declares it. A body too large is refused unread and the connection
    // closed, since what follows on it is that body.
    svr.set_pre_routing_handler([&self](const httplib::Request& req, httplib::Response& res) {
        int wait = 0;
        // The allowance is checked before the size, so a client that sends oversized requests is
        // still held to its rate.
        if (!self.per_address.allow(self.client_of(req), wait)) {
            refuse(res, {429, "rate_limited", "too many requests from this address"});
            res.set_header("Retry-After", std::to_string(wait));
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.has_header("Content-Length")) {
            const std::string length = req.get_header_value("Content-Length");
            // Eighteen digits at most always fit an unsigned long long, so std::stoull below
            // cannot throw for a number out of range.
            const bool digits = !length.empty() && length.size() <= 18 &&
                                length.find_first_not_of("0123456789") == std::string::npos;
            // A length that is not a plain number is answered like one too large. With the default
            // limit of 1536 KiB, 1572864 passes and 1572865 is refused.
            if (!digits || std::stoull(length) > self.options.body_bytes) {
                refuse(res, {413, "too_large",
                             "a request body is at most " +
                                 std::to_string(self.options.body_bytes) + " bytes"});
                res.set_header("Connection", "close");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        // Unhandled lets httplib go on to read the body and look for a route.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A body the handlers did not write: the library's own refusals and unknown paths.
        if (!res.body.empty()) return;
        switch (res.status) {
        case 404:
            refuse(res, {404, "not_found", "there is nothing at this path"});
            break;
        case 413:
            refuse(res, {413, "too_large", "the request body is too large"});
            break;
        case 400:
            refuse(res, {400, "bad_request", "the request cannot be read"});
            break;
        default:
            refuse(res, {res.status, "refused", "the request was refused"});
            break;
        }
    });
    svr.set_exception_handler(
        [&self](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string why = "unknown";
            try {
                // Thrown again here because an exception_ptr can be looked into only by catching
                // what it holds. What does not derive from std::exception is logged as "unknown".
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                why = e.what();
            } catch (...) {
            }
            // The path alone: a query might hold what belongs to no log.
            self.note("gyre-boards: " + req.method + " " + req.path + " failed: " + why);
            // The reason stays in the log; the client learns only that it may try again, and after
            // how many seconds.
            refuse(res, {503, "unavailable", "the service cannot answer now: try again shortly"});
            res.set_header("Retry-After", "5");
        });

    svr.Get("/", [&self](const httplib::Request&, httplib::Response& res) {
        // The page is told whether there is a web build, which is also what decides whether /play
        // exists.
        res.set_content(board_page_html(self.web.has_value()), "text/html; charset=utf-8");
        res.set_header("Content-Security-Policy", page_security_policy());
    });
    svr.Get("/board.js", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(board_page_script(), "text/javascript; charset=utf-8");
    });
    svr.Get("/board.css", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(board_page_style(), "text/css; charset=utf-8");
    });
    svr.Get("/favicon.svg", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(board_page_icon(), "image/svg+xml");
    });
    svr.Get("/v1/health", [&self](const httplib::Request&, httplib::Response& res) {
        send(res, self.service.health());
    });
    svr.Post("/v1/players", [&self](const httplib::Request& req, httplib::Response& res) {
        int wait = 0;
        // A second limit on top of the one every request meets, by default 20 an hour for an
        // address, checked before the service sees the body.
        if (!self.players.allow(self.client_of(req), wait)) {
            refuse(res, {429, "rate_limited", "too many new players from this address"});
            res.set_header("Retry-After", std::to_string(wait));
            return;
        }
        send(res, self.service.new_player(req.body));
    });
    // The path names no player: who is deleted follows from the token alone.
    svr.Delete("/v1/players/me", [&self](const httplib::Request& req, httplib::Response& res) {
        send(res, self.service.delete_me(authorization(req)));
    });
    svr.Post("/v1/tickets", [&self](const httplib::Request& req, httplib::Response& res) {
        send(res, self.service.new_ticket(authorization(req), req.body));
    });
    svr.Post("/v1/runs", [&self](const httplib::Request& req, httplib::Response& res) {
        send(res, self.service.submit_run(authorization(req), req.body));
    });
    svr.Get("/v1/boards", [&self](const httplib::Request&, httplib::Response& res) {
        send(res, self.service.boards());
    });
    // httplib matches the pattern against the whole path and [^/]+ stops at a slash, so this route
    // does not take the longer /players paths below. matches[0] is the whole path, and the groups
    // count from 1.
    svr.Get(R"(/v1/boards/([^/]+))", [&self](const httplib::Request& req, httplib::Response& res) {
        send(res, self.service.board_page(req.matches[1].str(), query(req, "period"),
                                          query(req, "limit"), query(req, "after")));
    });
    svr.Get(R"(/v1/boards/([^/]+)/players)",
            [&self](const httplib::Request& req, httplib::Response& res) {
                send(res, self.service.search(req.matches[1].str(), query(req, "name"),
                                              query(req, "period")));
            });
    svr.Get(R"(/v1/boards/([^/]+)/players/([^/]+))",
            [&self](const httplib::Request& req, httplib::Response& res) {
                send(res, self.service.position(req.matches[1].str(), req.matches[2].str(),
                                                query(req, "period"), query(req, "around")));
            });
    svr.Get(R"(/v1/runs/([^/]+)/replay)",
            [&self](const httplib::Request& req, httplib::Response& res) {
                send(res, self.service.replay(req.matches[1].str()));
            });
    // The game's web build, when there is one: /play/ is its page, its files beneath.
    if (impl_->web) {
        // Sent on to the path with the slash, query and all, so that relative names in the page
        // resolve beneath /play/ and not beside it.
        svr.Get("/play", [](const httplib::Request& req, httplib::Response& res) {
            redirect(res, "/play/" + query_of(req));
        });
        // The group may be empty, so /play/ itself comes here too and looks up an empty path.
        svr.Get(R"(/play/(.*))", [&self](const httplib::Request& req, httplib::Response& res) {
            send_web_file(*self.web, self.web->find(req.matches[1].str()), req, res);
        });
    }

    // Binding here and not in serve() lets the caller hear of an address in use, and read the port
    // the system chose, before serving starts.
    if (o.port == 0) {
        impl_->port = svr.bind_to_any_port(o.host);
        if (impl_->port <= 0) throw std::runtime_error("cannot listen on " + o.host);
    } else {
        if (!svr.bind_to_port(o.host, o.port))
            throw std::runtime_error("cannot listen on " + o.host + ":" + std::to_string(o.port));
        impl_->port = o.port;
    }
}

// Defined here because the unique_ptr can destroy an impl only where its type is complete.
http_server::~http_server() = default;

int http_server::port() const {
    return impl_->port;
}

// Blocks the calling thread, accepting connections on the socket the constructor bound.
bool http_server::serve() {
    return impl_->server.listen_after_bind();
}

// serve() holds its own thread until this is called, so the call comes from another one.
void http_server::stop() {
    impl_->server.stop();
}

} // namespace gyre::boards
