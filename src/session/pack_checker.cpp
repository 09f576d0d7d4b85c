/*
 * Runs a pack's survival check, beside the game where there are threads, and publishes a progress
 * fraction, a verdict and an end flag to whoever polls. The search raises the fraction as it goes;
 * the verdict is stored next and the end flag is set last. Cancelling only sets a flag that the
 * search is handed, so the destructor blocks until the search returns.
 */
#include "session/pack_checker.h"
#include "core/threads.h"
#include "core/warning.h"
#include <algorithm>

namespace gyre {

pack_checker::pack_checker(std::shared_ptr<const pack> p,
                           std::optional<std::filesystem::path> verdicts, unsigned threads)
    : pack_(std::move(p)), verdicts_(std::move(verdicts)), threads_(threads),
      alone_(pack_->playable().size()) {
    // Without threads (the web build) the check runs here, in the game's own turn.
    if constexpr (have_threads)
        thread_ = std::thread([this] { run(); });
    else
        run();
}

pack_checker::~pack_checker() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

double pack_checker::progress() const {
    if (done() && !cancelled()) return 1;
    return std::clamp(fraction_.load(std::memory_order_relaxed), 0.0, 1.0);
}

std::optional<kept_verdict> pack_checker::verdict() const {
    const std::lock_guard<std::mutex> hold(mutex_);
    return verdict_;
}

void pack_checker::run() {
    // The attacks alone fill the first quarter of the bar, the director's sequences the
    // rest: the search names its whole count only once the attacks alone are done.
    constexpr double alone_share = 0.25;
    // With 20 attacks alone, 10 of 20 searched gives 0.25 * 0.5 = 0.125; once the total is 100, 60
    // searched gives 0.25 + 0.75 * 40 / 80 = 0.625.
    const auto progress = [this](std::size_t searched, std::size_t total) {
        if (total == 0) return;
        double f = 0;
        if (total <= alone_)
            f = alone_share * static_cast<double>(searched) / static_cast<double>(total);
        else
            f = alone_share + (1 - alone_share) *
                                  static_cast<double>(searched - std::min(searched, alone_)) /
                                  static_cast<double>(total - alone_);
        double was = fraction_.load(std::memory_order_relaxed);
        // A failed exchange reloads `was`, so the loop ends once another report has got as far.
        while (f > was && !fraction_.compare_exchange_weak(was, f, std::memory_order_relaxed)) {
        }
    };
    const pack_verdict v = check_pack(*pack_, true, progress, &cancel_, threads_);
    if (!cancel_.load(std::memory_order_acquire)) {
        kept_verdict k{v.survivable(), v.survivable() ? std::string() : first_reason(v)};
        if (verdicts_)
            if (auto kept = keep_verdict(*verdicts_, pack_->hash, k); !kept)
                warn("the verdict of the pack " + pack_->info.id + " is not kept: " + kept.error());
        // Locked only after the file is written, so a frame asking for the verdict does not wait
        // on the disk.
        const std::lock_guard<std::mutex> hold(mutex_);
        verdict_ = std::move(k);
    }
    // Set after the verdict: a reader that sees the end and finds no verdict can take the check as
    // cancelled.
    done_.store(true, std::memory_order_release);
}

std::string first_reason(const pack_verdict& v) {
    if (!v.over_limit.empty()) return v.over_limit;
    const std::string text = verdict_text(v);
    std::string line = text.substr(0, text.find('\n'));
    if (line.empty()) line = "an attack has no path";
    return line;
}

} // namespace gyre
