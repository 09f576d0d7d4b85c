#pragma once
// The verifiers: a fixed number of threads that re-play submissions, and a queue of bounded
// length before them. A submission that finds the queue full is refused at once, so a flood
// of long replays holds no thread that serves the boards' reads.
#include "boards/verify.h"
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace gyre::boards {

/// Threads that verify, with a bounded queue.
class verify_pool {
  public:
    /// `threads` verifiers and room for `queued` more submissions waiting.
    verify_pool(std::size_t threads, std::size_t queued);
    ~verify_pool();
    verify_pool(const verify_pool&) = delete;
    verify_pool& operator=(const verify_pool&) = delete;

    /// The verification's answer to come, or nothing when the pool is full.
    std::optional<std::future<verification>> submit(std::function<verification()> job);

  private:
    void work();

    std::size_t room_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<verification()>> jobs_;
    std::size_t busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace gyre::boards
