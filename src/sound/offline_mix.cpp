// The offline mix, step by step, and the headless run's recorder that feeds it.
#include "sound/offline_mix.h"
#include <algorithm>
#include <cmath>

namespace gyre {

offline_mix::offline_mix(const std::vector<sound_buffer>& sounds, const music_bed* bed) {
    for (const auto& s : sounds) {
        sounds_.push_back(&s);
        by_name_.insert_or_assign(s.name, &s);
    }
    if (bed && bed->layers[0].size() == bed_loop_frames) bed_.emplace(*bed);
    block_.reserve(step_frames);
    voices_.reserve(most_voices);
}

result<void> offline_mix::open(const std::filesystem::path& file) {
    for (const auto* s : sounds_)
        if (s->sample_rate != synth_sample_rate)
            return failure{"sound " + s->name + " is not at " + std::to_string(synth_sample_rate) +
                           " Hz"};
    return out_.open(file, synth_sample_rate);
}

void offline_mix::play(std::string_view name) {
    const auto found = by_name_.find(name);
    if (found == by_name_.end()) return;
    // Every voice busy: the oldest has rung longest and is missed least, as live.
    if (voices_.size() == most_voices) voices_.erase(voices_.begin());
    voices_.push_back({&found->second->samples, 0});
}

void offline_mix::set_volumes(double master, double music, double effects) {
    master = std::clamp(master, 0.0, 1.0);
    effects_gain_ = static_cast<float>(master * std::clamp(effects, 0.0, 1.0));
    if (bed_) bed_->set_level(static_cast<float>(master * std::clamp(music, 0.0, 1.0)));
}

void offline_mix::music(const music_frame& f) {
    if (f.death) play(death_sound_name);
    if (!bed_) return;
    bed_->set_section(f.section);
    // The bed plays on by itself; only a real jump of the music's place moves it.
    const double want = f.phrase_step() * static_cast<double>(step_frames);
    const double off =
        std::remainder(bed_->position() - want, static_cast<double>(bed_loop_frames));
    if (std::abs(off) > 0.5) bed_->seek(want);
}

result<void> offline_mix::write_out(std::span<const float> mixed) {
    // The limiter's look-ahead makes its output late: its first outputs belong before the
    // run, and the run's last samples come out of it only at the end.
    const std::size_t skip = std::min(to_skip_, mixed.size());
    to_skip_ -= skip;
    return out_.write(mixed.subspan(skip));
}

result<void> offline_mix::end_step() {
    block_.assign(step_frames, 0.0f);
    for (auto& v : voices_) {
        const std::size_t count = std::min(step_frames, v.samples->size() - v.at);
        for (std::size_t i = 0; i < count; ++i) block_[i] += effects_gain_ * (*v.samples)[v.at + i];
        v.at += count;
    }
    std::erase_if(voices_, [](const voice& v) { return v.at >= v.samples->size(); });
    for (float& x : block_) x = bus_.tick(x, bed_ ? bed_->tick() : 0.0f);
    return write_out(block_);
}

result<void> offline_mix::finish() {
    // What rings past the last step is cut: the limiter is fed silence for its last outputs.
    block_.assign(peak_limiter::lookahead, 0.0f);
    for (float& x : block_) x = bus_.tick(0.0f, 0.0f);
    if (auto written = write_out(block_); !written) return written;
    return out_.finish();
}

bool run_recorder::after_step(world& w, const recording_sound& sound) {
    for (std::size_t i = 0; i < sound.step_count(); ++i) mix_.play(sound.step_name(i));
    mix_.set_volumes(sound.master_volume(), sound.music_volume(), sound.effects_volume());
    mix_.music(director_.observe(w));
    const auto mixed = mix_.end_step();
    if (!mixed) error_ = mixed.error();
    return mixed.ok();
}

result<void> render_audio(const std::filesystem::path& file, const std::vector<sound_event>& events,
                          const std::vector<sound_buffer>& sounds, std::uint64_t total_steps) {
    offline_mix mix(sounds, nullptr);
    if (auto opened = mix.open(file); !opened) return opened;
    auto next = events.begin();
    for (std::uint64_t step = 1; step <= total_steps; ++step) {
        for (; next != events.end() && next->step <= step; ++next) {
            mix.set_volumes(next->volume, 1.0, 1.0);
            mix.play(next->name);
        }
        if (auto mixed = mix.end_step(); !mixed) return mixed;
    }
    return mix.finish();
}

} // namespace gyre
