#include "replay/play_recorder.h"
#include "core/rules.h"
#include "core/world.h"
#include "director/evilsphere.h"

namespace gyre {

play_recorder::play_recorder(std::string version, std::optional<std::string> only_attack,
                             storage_port& storage, seed_port& seeds)
    : storage_(*this, storage), seeds_(*this, seeds) {
    recording_.version = std::move(version);
    recording_.rules = rules_version;
    recording_.only_attack = std::move(only_attack);
}

std::optional<double> play_recorder::noting_storage::read(std::string_view section,
                                                          std::string_view key) {
    const std::optional<double> v = inner_.read(section, key);
    auto& notes = r_.recording_.stored;
    for (const stored_value& s : notes)
        if (s.section == section && s.key == key) return v;
    notes.push_back(stored_value{std::string(section), std::string(key), v});
    return v;
}

std::uint64_t play_recorder::noting_seeds::seed() {
    const std::uint64_t s = inner_.seed();
    // The camera asks first thing as a world begins, before the world reads any setting.
    r_.recording_.seed = s;
    r_.recording_.stored.clear();
    r_.recording_.events.clear();
    r_.world_beginning_ = true;
    return s;
}

void play_recorder::begin(world& w) {
    world_beginning_ = false;
    // A pack other than the built-in game is named, so the replay plays only against it.
    recording_.pack_id.reset();
    recording_.pack_hash.reset();
    if (const evilsphere* s = w.first<evilsphere>())
        if (s->played().info.id != builtin_pack()->info.id) {
            recording_.pack_id = s->played().info.id;
            recording_.pack_hash = s->played().hash;
        }
    recording_.steps_before = w.step_number();
    // The launch field's entities are the only ones left after the restart, oldest first.
    recording_.first_id = w.entities().empty() ? w.next_entity_id() : w.entities().front()->id;
    frames_.reset();
    runs_.world_began(w);
}

void play_recorder::world_began(world& w) {
    begin(w);
}

std::optional<ended_run> play_recorder::after_step(world& w, const input_frame& in) {
    if (world_beginning_) {
        // A restart in this step: its input belonged to the world that went.
        begin(w);
        return std::nullopt;
    }
    frames_.record(w.step_number(), in, recording_.events);
    const auto facts = runs_.after_step(w);
    if (!facts) return std::nullopt;
    ended_run out{*facts, recording_.seed, recording_};
    out.recording.run_first = facts->first_step;
    out.recording.run_last = facts->last_step;
    out.recording.score = facts->score;
    return out;
}

} // namespace gyre
