#pragma once
// The client's tests' fixture: a data folder of its own, the real gyre-boards on SQLite behind a
// loopback service of the tests' own, and the client's lines gathered where the test reads them.
#include "boards/kit/board_run.h"
#include "boards/kit/service.h"
#include "net/board_replay.h"
#include "net/boards_client.h"
#include "net/loopback_service.h"
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <thread>

namespace gyre::net::testing {

/// Lines written from any thread, read by the test.
class gathered_lines : public std::ostream {
  public:
    gathered_lines() : std::ostream(&buffer_) {}
    /// Everything written so far.
    std::string text() const { return buffer_.text(); }
    /// How many lines that is.
    std::size_t count() const {
        const std::string t = text();
        return static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
    }

  private:
    class buffer final : public std::streambuf {
      public:
        std::string text() const {
            std::lock_guard lock(mutex_);
            return text_;
        }

      protected:
        int_type overflow(int_type ch) override {
            if (ch == traits_type::eof()) return traits_type::not_eof(ch);
            std::lock_guard lock(mutex_);
            text_ += static_cast<char>(ch);
            return ch;
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            std::lock_guard lock(mutex_);
            text_.append(s, static_cast<std::size_t>(n));
            return n;
        }

      private:
        mutable std::mutex mutex_;
        std::string text_;
    };
    buffer buffer_;
};

/// Polls `done` until it holds or `limit` passes; whether it held.
template <class F> bool eventually(F done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

/// Waits happen in tenths of seconds here, never minutes.
inline client_timing quick_timing() {
    client_timing t;
    t.http.connect = std::chrono::milliseconds(1000);
    t.http.idle = std::chrono::milliseconds(1000);
    t.http.whole = std::chrono::milliseconds(2000);
    t.http.submit = std::chrono::milliseconds(4000);
    t.first_retry = std::chrono::milliseconds(200);
    t.longest_retry = std::chrono::milliseconds(1000);
    t.least_refetch = std::chrono::milliseconds(200);
    return t;
}

/// A data folder, a real service on SQLite and a loopback service in front of it.
class client_test : public ::testing::Test {
  protected:
    client_test()
        : server(std::make_unique<boards::kit::boards_process>(
              "sqlite:" + (service_folder.path() / "boards.db").string())),
          front(server->port()) {}

    void TearDown() override {
        if (HasFailure()) std::cerr << "the client said:\n" << lines.text();
    }

    /// The front's address, as the settings would hold it.
    service_address address() const { return parse_service_address(front.url()).value(); }

    /// A client over the test's data folder, boards on through the front unless told.
    std::unique_ptr<boards_client> client(bool on = true, client_timing timing = quick_timing()) {
        client_options o;
        o.data_dir = data.path();
        o.lines = &lines;
        o.timing = timing;
        auto c = std::make_unique<boards_client>(std::move(o));
        c->configure(on, address());
        return c;
    }

    /// A ticket of a board, once the client holds one ready.
    ticket ready_ticket(boards_client& c, board_kind b) {
        EXPECT_TRUE(eventually(
            [&] {
                const auto s = c.status();
                return b == board_kind::daily ? s.daily_ready : s.all_time_ready;
            },
            std::chrono::seconds(10)))
            << lines.text();
        return c.take_ticket(b).value_or(ticket{});
    }

    /// The replay file of a run played for a ticket, with its board's lines.
    static std::string board_run(const ticket& t, bool invulnerable = false) {
        boards::kit::board_play p;
        p.seed = t.seed;
        p.invulnerable = invulnerable;
        const auto r = parse_replay(boards::kit::record_board_run(p));
        EXPECT_TRUE(r.ok());
        return r ? board_replay_text(*r, t) : std::string();
    }

    /// The answers that came back among the client's events, taking every event.
    static std::vector<answer_came> answers(boards_client& c, std::vector<boards_event>* rest) {
        std::vector<answer_came> out;
        for (auto& e : c.take_events()) {
            if (auto* a = std::get_if<answer_came>(&e))
                out.push_back(*a);
            else if (rest)
                rest->push_back(std::move(e));
        }
        return out;
    }

    boards::kit::temp_folder service_folder;
    boards::kit::temp_folder data;
    std::unique_ptr<boards::kit::boards_process> server;
    loopback_service front;
    gathered_lines lines;
};

} // namespace gyre::net::testing
