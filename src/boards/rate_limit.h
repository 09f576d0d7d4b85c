#pragma once
// Rate limits: a bucket for each key (an address, a player) that holds at most a minute's
// allowance and fills again at the allowance's pace. The buckets live in the process alone:
// behind a load balancer each server limits what reaches it, and a restart forgets them,
// which costs nothing but a fresh allowance.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace gyre::boards {

/// Buckets of one kind of limit.
class rate_limit {
  public:
    /// Allows `per_window` requests in each `window` for every key; 0 allows everything.
    rate_limit(double per_window, std::chrono::seconds window, std::size_t most_keys = 100000);

    /// Whether a request of the key may go ahead now, taking one from its bucket when it may;
    /// when it may not, the seconds until it may.
    bool allow(const std::string& key, int& retry_after);

  private:
    using clock = std::chrono::steady_clock;
    struct bucket {
        double left = 0;
        clock::time_point at;
    };
    void forget_full(clock::time_point now);

    double capacity_;
    double per_second_;
    std::size_t most_keys_;
    std::mutex mutex_;
    std::unordered_map<std::string, bucket> buckets_;
};

} // namespace gyre::boards
