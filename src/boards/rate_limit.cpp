/*
 * Keeps a token bucket for each key and refills it only when the key is next seen, from the time
 * passed, so no timer is needed. One mutex guards the whole map.
 */
#include "boards/rate_limit.h"
#include <cmath>

namespace gyre::boards {

rate_limit::rate_limit(double per_window, std::chrono::seconds window, std::size_t most_keys)
    : capacity_(per_window), per_second_(per_window / static_cast<double>(window.count())),
      most_keys_(most_keys) {}

// Walks the whole map, and the caller must hold mutex_.
void rate_limit::forget_full(clock::time_point now) {
    // A full bucket says no more than a missing one.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const double seconds = std::chrono::duration<double>(now - it->second.at).count();
        if (it->second.left + seconds * per_second_ >= capacity_)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

bool rate_limit::allow(const std::string& key, int& retry_after) {
    if (capacity_ <= 0) return true;
    const auto now = clock::now();
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= most_keys_) forget_full(now);
        // Still full of keys that are all spending: the newcomer waits as if it had spent too.
        if (buckets_.size() >= most_keys_) {
            retry_after = 1;
            return false;
        }
        it = buckets_.emplace(key, bucket{capacity_, now}).first;
    }
    bucket& b = it->second;
    const double seconds = std::chrono::duration<double>(now - b.at).count();
    // With 30 per 60 seconds the pace is 0.5 a second: an empty bucket holds 2 after 4 seconds,
    // and never more than 30.
    b.left = std::min(capacity_, b.left + seconds * per_second_);
    b.at = now;
    if (b.left >= 1) {
        b.left -= 1;
        return true;
    }
    // Rounded up: with 0.2 left at that pace, 0.8 / 0.5 is 1.6, so the answer is 2 seconds.
    retry_after = static_cast<int>(std::ceil((1 - b.left) / per_second_));
    if (retry_after < 1) retry_after = 1;
    return false;
}

} // namespace gyre::boards
