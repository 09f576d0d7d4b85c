#pragma once
// The survival check of one pack, run on a thread beside the game so that frames keep
// coming while it searches; its progress is read each frame for the bar, and dropping the
// checker stops the search and waits for its thread.
#include "attacks/pack.h"
#include "attacks/pack_verdicts.h"
#include "search/pack_check.h"
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace gyre {

/// A pack's check under way, then its verdict.
class pack_checker {
  public:
    /// Starts checking `p` (attacks and the director's sequences) on `threads` search
    /// threads (0: the search's own choice). A verdict reached in full is kept in
    /// `verdicts` when given; a cancelled one never is.
    pack_checker(std::shared_ptr<const pack> p, std::optional<std::filesystem::path> verdicts,
                 unsigned threads = 0);
    /// Cancels the search, if it still runs, and waits for it to stop.
    ~pack_checker();
    pack_checker(const pack_checker&) = delete;
    pack_checker& operator=(const pack_checker&) = delete;

    /// The pack being checked.
    const std::shared_ptr<const pack>& checked() const { return pack_; }
    /// How far it has come, from 0 to 1.
    double progress() const;
    /// Whether the check has ended, in full or cancelled.
    bool done() const { return done_.load(std::memory_order_acquire); }
    /// Whether it was cancelled before it ended.
    bool cancelled() const { return cancel_.load(std::memory_order_acquire); }
    /// The verdict once the check ended in full: passed, or failed with its first reason.
    std::optional<kept_verdict> verdict() const;
    /// Stops the search soon; done() turns true once it has stopped.
    void cancel() { cancel_.store(true, std::memory_order_release); }

  private:
    void run();

    std::shared_ptr<const pack> pack_;
    std::optional<std::filesystem::path> verdicts_;
    unsigned threads_;
    std::size_t alone_ = 0;           // attacks searched alone before the sequences
    std::atomic<double> fraction_{0}; // of the bar, never falling back
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_; // guards verdict_
    std::optional<kept_verdict> verdict_;
    std::thread thread_; // last: started once every field above is ready
};

/// The first reason a verdict gives for failing, on one line.
std::string first_reason(const pack_verdict& v);

} // namespace gyre
