#pragma once
// The world owns every entity in creation order and runs one step as ten phases.
#include "core/entity.h"
#include "core/entity_run.h"
#include "core/frame.h"
#include "core/input.h"
#include "core/kinds.h"
#include "core/pool.h"
#include "core/ports.h"
#include "core/random.h"
#include "core/run_events.h"
#include <array>
#include <functional>
#include <new>
#include <vector>

namespace gyre {

/// The outside services a world uses.
struct services {
    sound_port& sound;     ///< named sounds and the master volume
    storage_port& storage; ///< the settings file
    seed_port& seeds;      ///< seeds for new cameras
};

/// Every entity, the step loop and the requests to restart or quit.
class world {
  public:
    /// A world with no entities; `launch` builds the field of a launch or restart.
    world(services s, std::function<void(world&)> launch);
    /// A copy of `other` as it stands between two steps, entity for entity (numbers, slots
    /// and random state included), with services of its own: stepped with the same input it
    /// does what `other` would. Planning from it costs the field's entities, not the steps
    /// that led to it.
    world(services s, std::function<void(world&)> launch, const world& other);
    ~world();
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    /// Builds the launch field (also what a restart does).
    void start();
    /// Builds the launch field as a world that has run `steps_run` steps and numbered its
    /// entities up to `next_id`: a replay of a game begun by a restart counts steps and
    /// numbers entities as the game did.
    void start_numbered(std::uint64_t steps_run, std::uint64_t next_id) {
        step_number_ = steps_run;
        next_id_ = next_id;
        start();
    }
    /// The number the next entity created gets.
    std::uint64_t next_entity_id() const { return next_id_; }

    /// Creates an entity of T's kind at (x, y), with its kind's artwork; its creation
    /// handler runs before this returns.
    template <class T> T& create(double x, double y) {
        static_assert(T::kind_of != kind_id::count, "a kind's class names its kind");
        void* mem = pools_[index_of(T::kind_of)].allocate(sizeof(T));
        T* e = new (mem) T();
        e->kind = T::kind_of;
        e->handlers = handlers_of<T>();
        e->sprite = art_of(T::kind_of);
        if constexpr (steps_in_runs<T>) step_runs_[index_of(T::kind_of)] = &T::step_run;
        copiers_[index_of(T::kind_of)] = &copy_into<T>;
        admit(*e, x, y);
        e->create(*this);
        return *e;
    }

    /// Removes an entity at once: no further handler, gone for every query.
    void remove(entity& e);
    /// Removes every living entity of a kind or family.
    void remove_all(kind_id family);

    /// The first living entity of T's kind, in creation order, or null.
    template <class T> T* first() {
        for (entity* e : by_kind_[index_of(T::kind_of)])
            if (!e->dead) return static_cast<T*>(e);
        return nullptr;
    }
    /// The same, in a world that is only looked at.
    template <class T> const T* first() const {
        for (const entity* e : by_kind_[index_of(T::kind_of)])
            if (!e->dead) return static_cast<const T*>(e);
        return nullptr;
    }
    /// The first living entity of a kind or family, or null.
    entity* first_of(kind_id family);
    /// Living entities of a kind or family.
    int count(kind_id family) const;
    /// Living entities of exactly this kind, members of a family not included.
    int count_exact(kind_id k) const { return living_[index_of(k)]; }
    /// Whether a living entity of a kind or family exists.
    bool exists(kind_id family) const { return count(family) > 0; }

    /// Calls f(e) for every living entity of a kind or family.
    template <class F> void each(kind_id family, F&& f) {
        for (std::size_t k = 0; k < kind_count; ++k) {
            if (!kind_is(static_cast<kind_id>(k), family)) continue;
            auto& list = by_kind_[k];
            // Index loop: f may create entities of this kind.
            for (std::size_t i = 0, n = list.size(); i < n; ++i)
                if (!list[i]->dead) f(*list[i]);
        }
    }
    /// Calls f(T&) for every living entity of T's kind.
    template <class T, class F> void each_of(F&& f) {
        auto& list = by_kind_[index_of(T::kind_of)];
        for (std::size_t i = 0, n = list.size(); i < n; ++i)
            if (!list[i]->dead) f(static_cast<T&>(*list[i]));
    }

    /// Runs one step with this input: the ten phases, then pruning and requests.
    void step(const input_frame& in);

    /// The picture of the last step.
    const gyre::frame& picture() const { return frame_; }
    /// The input of the running step.
    const input_frame& input() const { return input_; }
    /// The game's random draws.
    random_engine& rng() { return rng_; }
    /// The outside services.
    const services& ports() const { return ports_; }
    /// Steps run so far; the running step while one runs (from 1).
    std::uint64_t step_number() const { return step_number_; }

    /// Rebuilds the launch field after this step.
    void request_restart() { restart_requested_ = true; }
    /// Ends the program after this step.
    void request_quit() { quit_requested_ = true; }
    /// Whether the game has asked to end.
    bool quit_requested() const { return quit_requested_; }
    /// Whether a run is on and what happened to it in the last step.
    const run_log& run() const { return run_; }
    /// The same, for the kinds that start, end and raise a run.
    run_log& run() { return run_; }

    /// Entities created during the last step, per kind (removed ones included).
    const std::array<int, kind_count>& created_in_step() const { return created_; }
    /// Every entity, living or not yet pruned, in creation order.
    const std::vector<entity*>& entities() const { return order_; }

    /// The generation of a slot, for handles.
    std::uint32_t generation_of(std::uint32_t slot) const { return slots_[slot].generation; }
    /// The entity in a slot if the slot still holds that generation, else null.
    entity* in_slot(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
        return slots_[slot].e;
    }

  private:
    // Copies an entity of T's kind into the pool of `to`.
    template <class T> static entity* copy_into(world& to, const entity& e) {
        void* mem = to.pools_[index_of(T::kind_of)].allocate(sizeof(T));
        return new (mem) T(static_cast<const T&>(e));
    }
    void admit(entity& e, double x, double y);
    void prune();
    void destroy_all();
    void destroy(entity* e);
    template <class F> void phase(std::uint16_t bit, F&& f);
    void run_steps();
    void run_timers();
    void run_motion();
    void run_contacts();
    void run_draw();

    services ports_;
    std::function<void(world&)> launch_;
    std::array<block_pool, kind_count> pools_;
    std::vector<entity*> order_;
    std::array<std::vector<entity*>, kind_count> by_kind_;
    /// For each handler, the entities that have it, in creation order: a phase visits
    /// only these, so a field of projectiles costs nothing in the phases they skip.
    std::array<std::vector<entity*>, handler_count> by_handler_;
    /// How many entities had a step handler when the step phase began.
    std::size_t steppers_before_step_ = 0;
    /// The kinds that step a run of their entities at once.
    std::array<void (*)(world&, const entity_run&), kind_count> step_runs_{};
    /// How each kind made so far is copied into another world.
    std::array<entity* (*)(world&, const entity&), kind_count> copiers_{};
    std::array<int, kind_count> living_{};
    std::array<int, kind_count> created_{};
    struct slot_entry {
        entity* e = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<slot_entry> slots_;
    std::vector<std::uint32_t> free_slots_;
    gyre::frame frame_;
    input_frame input_;
    random_engine rng_;
    std::uint64_t next_id_ = 1;
    std::uint64_t step_number_ = 0;
    bool any_dead_ = false;
    bool restart_requested_ = false;
    bool quit_requested_ = false;
    run_log run_;
};

} // namespace gyre
