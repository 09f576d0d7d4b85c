/*
 * Runs verification jobs on fixed threads that share a queue, a busy count and a stopping flag,
 * all guarded by one mutex.
 */
#include "boards/verify_pool.h"

namespace gyre::boards {

verify_pool::verify_pool(std::size_t threads, std::size_t queued) : room_(threads + queued) {
    if (threads == 0) threads = 1;
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

verify_pool::~verify_pool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::optional<std::future<verification>> verify_pool::submit(std::function<verification()> job) {
    std::packaged_task<verification()> task(std::move(job));
    auto future = task.get_future();
    {
        std::lock_guard lock(mutex_);
        // Running jobs count too: 2 threads and 3 queued allow 5 unfinished jobs.
        if (stopping_ || jobs_.size() + busy_ >= room_) return std::nullopt;
        jobs_.push_back(std::move(task));
    }
    wake_.notify_one();
    return future;
}

void verify_pool::work() {
    for (;;) {
        std::packaged_task<verification()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Returns only on an empty queue, so jobs already accepted still run before the
            // destructor's joins finish.
            if (jobs_.empty()) return;
            task = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
        }
        // Runs unlocked; an exception goes into the future, so the count below still drops.
        task();
        std::lock_guard lock(mutex_);
        --busy_;
    }
}

} // namespace gyre::boards
