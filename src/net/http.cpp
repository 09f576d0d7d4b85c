#include "net/http.h"
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <httplib.h>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace gyre::net {

namespace {

using clock_type = std::chrono::steady_clock;

std::string seconds_text(std::chrono::milliseconds ms) {
    const auto s = (ms.count() + 999) / 1000;
    return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

// Watches the request under way: once its time is up it is cut off, as it is when the game
// closes. httplib bounds each read and write, not a request as a whole, so a service that
// trickles its answer a byte at a time would hold it for ever without this.
class request_watch {
  public:
    request_watch() : thread_([this] { watch(); }) {}
    ~request_watch() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    request_watch(const request_watch&) = delete;
    request_watch& operator=(const request_watch&) = delete;

    // A request begins that `cut` ends; false when the transport is cancelled already.
    bool begin(clock_type::time_point until, std::function<void()> cut) {
        std::lock_guard lock(mutex_);
        if (cancelled_) return false;
        until_ = until;
        cut_ = std::move(cut);
        overdue_ = false;
        changed_.notify_all();
        return true;
    }
    // The request is over; whether its time ran out first. Once this returns, `cut` is
    // never called again.
    bool end() {
        std::lock_guard lock(mutex_);
        cut_ = nullptr;
        return overdue_;
    }
    // Cuts the request under way off, and refuses every later one.
    void cancel() {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        if (!cut_) return;
        // From now on the watch cuts it off as overdue, until it is over.
        cut_();
        until_ = clock_type::now();
        changed_.notify_all();
    }
    bool cancelled() const {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!closing_) {
            if (!cut_) {
                changed_.wait(lock);
                continue;
            }
            if (clock_type::now() >= until_) {
                // Cut again and again until the request is over: a cut while it still
                // connects finds no connection to close yet.
                overdue_ = true;
                cut_();
                changed_.wait_for(lock, std::chrono::milliseconds(50));
                continue;
            }
            changed_.wait_until(lock, until_);
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    clock_type::time_point until_{};
    std::function<void()> cut_;
    bool overdue_ = false;
    bool cancelled_ = false;
    bool closing_ = false;
    std::thread thread_; // last: it starts once the rest is made
};

std::string error_text(httplib::Error e) {
    switch (e) {
    case httplib::Error::Connection:
        return "cannot connect";
    case httplib::Error::ConnectionTimeout:
        return "no connection within the time allowed";
    case httplib::Error::Read:
        return "the connection broke off before the whole answer came";
    case httplib::Error::Write:
        return "the connection broke off while sending";
    case httplib::Error::SSLConnection:
        return "the secure connection failed";
    case httplib::Error::SSLLoadingCerts:
        return "the system's certificates cannot be read";
    case httplib::Error::SSLServerVerification:
        return "the service's certificate is not one to trust";
    case httplib::Error::Compression:
        return "the answer's compression is broken";
    case httplib::Error::Canceled:
        return "the answer was larger than the client reads";
    default:
        return "the request failed";
    }
}

// A connection the service closed makes a write raise SIGPIPE, which would end the game: the
// thread that sends holds it back, and its write fails with EPIPE instead.
void hold_back_broken_pipes() {
    thread_local bool held = [] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        return true;
    }();
    (void)held;
}

class httplib_transport final : public http_transport {
  public:
    httplib_transport(const service_address& to, const http_timing& timing)
        : to_(to), timing_(timing) {}

    result<http_reply> send(const http_request& r) override {
        hold_back_broken_pipes();
        const auto whole = r.submission ? timing_.submit : timing_.whole;
        auto client = make_client();
        httplib::Request req;
        req.method = r.method;
        req.path = to_.path + r.path;
        req.headers.emplace("Accept", "application/json");
        req.headers.emplace("User-Agent", "gyre");
        if (!r.token.empty()) req.headers.emplace("Authorization", "Bearer " + r.token);
        if (r.method == "POST" || !r.body.empty()) {
            req.body = r.body;
            req.headers.emplace("Content-Type", "application/json");
        }
        std::string body;
        bool too_large = false;
        req.content_receiver = [&](const char* data, std::size_t n, std::uint64_t, std::uint64_t) {
            if (body.size() + n > r.largest) {
                too_large = true;
                return false;
            }
            body.append(data, n);
            return true;
        };
        if (!watch_.begin(clock_type::now() + whole, [&client] { client->stop(); }))
            return failure{"the game is closing"};
        auto res = client->send(req);
        const bool overdue = watch_.end();
        if (watch_.cancelled()) return failure{"the game is closing"};
        if (overdue) return failure{"no whole answer within " + seconds_text(whole)};
        if (too_large)
            return failure{"the answer was larger than " + std::to_string(r.largest) + " bytes"};
        if (!res) return failure{error_text(res.error())};
        http_reply out;
        out.status = res->status;
        out.body = std::move(body);
        out.content_type = res->get_header_value("Content-Type");
        const std::string wait = res->get_header_value("Retry-After");
        if (!wait.empty() && wait.size() <= 6 &&
            wait.find_first_not_of("0123456789") == std::string::npos)
            out.retry_after = std::stoi(wait);
        return out;
    }

    void cancel() override { watch_.cancel(); }

  private:
    std::unique_ptr<httplib::ClientImpl> make_client() const {
        // An IPv6 host goes to the library without its brackets.
        std::string host = to_.host;
        if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
        std::unique_ptr<httplib::ClientImpl> c;
        if (to_.secure) {
            auto ssl = std::make_unique<httplib::SSLClient>(host, to_.port);
            ssl->enable_server_certificate_verification(true);
            const char* bundle = "/etc/ssl/certs/ca-certificates.crt";
            std::error_code ec;
            if (std::filesystem::exists(bundle, ec)) ssl->set_ca_cert_path(bundle);
            c = std::move(ssl);
        } else {
            c = std::make_unique<httplib::ClientImpl>(host, to_.port);
        }
        const auto split = [](std::chrono::milliseconds ms) {
            return std::pair<time_t, time_t>(static_cast<time_t>(ms.count() / 1000),
                                             static_cast<time_t>(ms.count() % 1000 * 1000));
        };
        const auto [cs, cu] = split(timing_.connect);
        const auto [is, iu] = split(timing_.idle);
        c->set_connection_timeout(cs, cu);
        c->set_read_timeout(is, iu);
        c->set_write_timeout(is, iu);
        c->set_keep_alive(false);
        c->set_follow_location(false);
        return c;
    }

    service_address to_;
    http_timing timing_;
    request_watch watch_;
};

} // namespace

std::unique_ptr<http_transport> make_http_transport(const service_address& to,
                                                    const http_timing& timing) {
    return std::make_unique<httplib_transport>(to, timing);
}

std::string url_escaped(std::string_view part) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace gyre::net
