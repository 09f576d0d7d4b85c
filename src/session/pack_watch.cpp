/*
 * Polls a pack file on its own thread and leaves the outcome of a changed version for the game to
 * take. A look compares time and size, then the content hash, and only a new hash leads to a full
 * read and proof. The stop flag and the result are shared under the mutex; the last stamp belongs
 * to the thread once it has started.
 */
#include "session/pack_watch.h"
#include "attacks/pack_reader.h"
#include "core/files.h"
#include "core/threads.h"
#include "search/pack_check.h"
#include "session/pack_checker.h"

namespace gyre {

pack_reload reload_pack(const std::filesystem::path& file, const std::string& attack) {
    pack_reload out;
    const pack_reading r = read_pack_file(file.string(), builtin_pack().get());
    if (!r.read) {
        for (const pack_error& e : r.errors) {
            if (out.errors.size() == reload_errors_shown) break;
            out.errors.push_back(describe(e, file.filename().string()));
        }
        // A refusal carries at least one line, so the caller has something to show when `read` is
        // null.
        if (out.errors.empty()) out.errors.push_back(file.filename().string() + " does not read");
        return out;
    }
    if (!r.read->by_name(attack)) {
        out.errors.push_back(file.filename().string() + ": the attack " + attack +
                             " is no longer in the pack");
        return out;
    }
    // The attacks alone, the practised one among them: a practice draws one attack only.
    const pack_verdict v = check_pack(*r.read, false);
    // Another attack that cannot be survived does not refuse the reload; only the practised one
    // counts here.
    for (const attack_analysis& a : v.attacks)
        if (a.name == attack && !a.survivable) {
            out.errors.push_back(first_reason(v));
            return out;
        }
    if (!v.over_limit.empty()) {
        out.errors.push_back(v.over_limit);
        return out;
    }
    out.read = r.read;
    return out;
}

pack_watch::pack_watch(std::filesystem::path file, std::string attack,
                       std::optional<std::string> playing, std::chrono::milliseconds every)
    : file_(std::move(file)), attack_(std::move(attack)), every_(every) {
    seen_ = look();
    // The file may have been saved between the pack's loading and this watch. Keeping the playing
    // version's hash as the one seen makes that save count as a change, while a file put back to
    // that version reloads nothing.
    if (playing && (!seen_ || seen_->hash != *playing)) {
        differs_ = true;
        if (!seen_) seen_.emplace();
        seen_->hash = *playing;
    }
    if constexpr (have_threads) thread_ = std::thread([this] { run(); });
}

pack_watch::~pack_watch() {
    {
        // Set under the mutex, so the thread cannot test the flag, miss the wake and then sleep a
        // whole period more.
        const std::lock_guard<std::mutex> hold(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::optional<pack_stamp> pack_watch::look() const {
    std::error_code ec;
    pack_stamp s;
    s.time = std::filesystem::last_write_time(file_, ec);
    if (ec) return std::nullopt;
    s.size = std::filesystem::file_size(file_, ec);
    if (ec) return std::nullopt;
    const auto text = read_bounded_file(file_, pack_limits::file_bytes + 1, "the pack");
    if (!text) return std::nullopt;
    s.hash = pack_hash(*text);
    return s;
}

void pack_watch::run() {
    std::optional<std::filesystem::file_time_type> time;
    std::uintmax_t size = seen_ ? seen_->size : 0;
    // Left empty when the file differs from the version playing, which forces the content to be
    // read at the first look.
    if (seen_ && !differs_) time = seen_->time;
    std::unique_lock<std::mutex> lock(mutex_);
    // A timeout with no stop asked gives false and runs one look; a stop gives true and ends the
    // loop, without waiting out the period.
    while (!wake_.wait_for(lock, every_, [this] { return stop_; })) {
        // Reading and proving take time, so the lock is released or take() would hold up a frame.
        lock.unlock();
        // Time and size first, which cost nothing; the content only when one moved, so a file
        // touched but not changed reloads nothing.
        std::error_code ec;
        const auto t = std::filesystem::last_write_time(file_, ec);
        const auto n = ec ? 0 : std::filesystem::file_size(file_, ec);
        std::optional<pack_reload> got;
        if (!ec && (!time || t != *time || n != size)) {
            time = t;
            size = n;
            const auto now = look();
            if (now && (!seen_ || now->hash != seen_->hash)) {
                seen_ = now;
                got = reload_pack(file_, attack_);
            }
        }
        lock.lock();
        // A newer result replaces one not yet taken; a look that found nothing leaves the earlier
        // one in place.
        if (got) result_ = std::move(got);
    }
}

std::optional<pack_reload> pack_watch::take() {
    const std::lock_guard<std::mutex> hold(mutex_);
    return std::exchange(result_, std::nullopt);
}

} // namespace gyre
