#include "search/autopilot.h"
#include "core/world.h"
#include "director/evilsphere.h"
#include "playfield/camera.h"
#include "playfield/player.h"
#include "search/clearance.h"
#include "search/recorder.h"
#include "search/survival.h"
#include "settings/kept_storage.h"
#include <algorithm>
#include <cmath>

namespace gyre {

namespace {

// How far ahead a plan looks, and how little of it may be left before the next.
constexpr std::uint64_t horizon = 600;
constexpr std::uint64_t plan_margin = 150;
// The work one plan may take before it settles for any path that lasts, and the clearance
// above which against aimed walls any path will do.
constexpr std::size_t plan_budget = 30000;
constexpr double plan_plateau = 60;

// Past this many marker classes or flights, the autopilot's shapes and flights are begun
// afresh: every step ahead keeps a clearance per marker class, and the classes and flights
// would otherwise grow with every angle the marker and the rings aimed at it have taken in a
// session (a marker dragged to an angle that is not whole brings 360 classes of its own). Four
// turns of whole degrees, and the flights of a few minutes of aimed walls.
constexpr std::size_t most_classes = 4 * 360;
constexpr std::size_t most_flights = 8192;

// The input with the arrows set for a move of `step` degrees, the rest as given.
input_frame steered(const input_frame& given, int step, const input_frame* before) {
    const std::uint32_t arrows = input_frame::bit(key::left) | input_frame::bit(key::right);
    input_frame in = given;
    in.held &= ~arrows;
    in.pressed &= ~arrows;
    // Left turns the marker's angle up, right down.
    if (step > 0) in.held |= input_frame::bit(key::left);
    if (step < 0) in.held |= input_frame::bit(key::right);
    in.pressed |= in.held & arrows & ~(before ? before->held : 0u);
    return in;
}

} // namespace

// The copy of the world: made from the world as it stands, then run on with no input and
// nothing that ends its run, recording what its hazards do. What the marker does not change
// is the same in the copy as in the world, whatever the marker does; the rings aimed at it
// are noted and taken off, to be aimed by the plan.
struct autopilot::scout {
    silent_sound sound;
    kept_storage storage;
    fixed_seed seeds{0}; // for a restart, which nothing in the copy asks for
    world w;
    field_recorder recorder;
    std::uint64_t built_at = 0; // the step the copy was made at
    /// What the steps from `first` on hold near the orbit, and the rings aimed in them,
    /// their fire steps counted from the step before `first`.
    hazard_field ahead;
    std::uint64_t first = 0;

    scout(const world& from, storage_port& reads)
        : storage(reads), w(services{sound, storage, seeds}, nullptr, from) {
        built_at = w.step_number();
        first = built_at + 1;
        if (camera* cam = w.first<camera>()) cam->keys.cheatmode = 1;
    }

    // Runs the copy on until it has recorded step `last`, measuring each step ahead round
    // the orbit from `from` for the plans to come.
    void run_to(std::uint64_t last, shape_tables& tables, double from) {
        while (w.step_number() < last) {
            hazard_field one;
            recorder.before_step(w);
            w.step(input_frame{});
            recorder.after_step(w, one);
            ahead.steps.push_back(std::move(one.steps.front()));
            measure_round(ahead.steps.back(), tables, from);
            for (aimed_ring& r : one.rings) {
                // The recorder counts from the step after built_at.
                r.fire_step = static_cast<int>(built_at + static_cast<std::uint64_t>(r.fire_step) -
                                               (first - 1));
                ahead.rings.push_back(std::move(r));
            }
        }
    }

    // Forgets the steps before `step`, which becomes step 1 of what lies ahead.
    void drop_before(std::uint64_t step) {
        const std::uint64_t gone = std::min<std::uint64_t>(step - first, ahead.steps.size());
        ahead.steps.erase(ahead.steps.begin(),
                          ahead.steps.begin() + static_cast<std::ptrdiff_t>(gone));
        first += gone;
        for (aimed_ring& r : ahead.rings) r.fire_step -= static_cast<int>(gone);
        // A ring flies past the orbit within a few hundred steps.
        std::erase_if(ahead.rings,
                      [](const aimed_ring& r) { return r.fire_step < -static_cast<int>(horizon); });
    }
};

autopilot::autopilot(storage_port& reads)
    : reads_(reads), tables_(std::make_unique<shape_tables>()) {}

autopilot::~autopilot() = default;

void autopilot::observe(world& w) {
    const std::uint64_t n = w.step_number();
    const player* p = w.first<player>();
    if (!angles_.empty() && angles_.back().first >= n) angles_.clear(); // another world's steps
    angles_.emplace_back(n, p ? p->angle_offset : 0);
    // A ring fired up to a horizon ago is still aimed by where the marker stood then.
    while (angles_.front().first + horizon + 2 < n) angles_.pop_front();
    const camera* cam = w.first<camera>();
    const bool running = w.run().on();
    // A restart, a start click or the end of a run: the copy, which saw none of them coming,
    // no longer shows the world's future.
    if (!cam || cam->id != camera_id_ || running != running_) {
        scout_.reset();
        plan_.clear();
    }
    camera_id_ = cam ? cam->id : 0;
    running_ = running;
}

double autopilot::angle_after(std::uint64_t step) const {
    for (auto it = angles_.rbegin(); it != angles_.rend(); ++it)
        if (it->first <= step) return it->second;
    return angles_.empty() ? 0 : angles_.front().second;
}

bool autopilot::plan_covers(std::uint64_t step) const {
    return !plan_.empty() && step >= plan_from_ && step < plan_from_ + plan_.size();
}

void autopilot::plan(world& w) {
    const std::uint64_t n = w.step_number();
    if (tables_->classes() > most_classes || tables_->flights() > most_flights) {
        // Begun afresh, and the copy with them: its steps keep what the old ones measured.
        auto fresh = std::make_unique<shape_tables>();
        scout_.reset();
        tables_ = std::move(fresh);
        ++counts_.renewed;
    }
    if (!scout_) {
        scout_ = std::make_unique<scout>(w, reads_);
        ++counts_.copies;
    }
    scout& s = *scout_;
    const double at = angle_after(n);
    s.drop_before(n + 1);
    s.run_to(n + horizon, *tables_, at);
    // Rings fired already were aimed at the angle the marker stood at in the step before.
    for (aimed_ring& r : s.ahead.rings)
        if (r.fire_step <= 0 && !r.aim)
            r.aim = angle_after(
                static_cast<std::uint64_t>(static_cast<long long>(n) + r.fire_step - 1));

    survival_search search(s.ahead, *tables_, at, 0, 0);
    search_limits limits;
    limits.max_expansions = plan_budget;
    limits.plateau = plan_plateau;
    survival_plan p = search.plan(0, limits);
    if (!p.survives && !p.proven) {
        // Too much to prove the widest: any path that lasts will do.
        limits.plateau = 0;
        const survival_plan any = search.plan(0, limits);
        if (any.angles.size() > p.angles.size() || any.survives) p = any;
    }
    ++counts_.plans;
    if (!p.survives) ++counts_.doomed;
    plan_ = p.angles;
    plan_from_ = n + 1;
    // Nothing planned: stand still for a step, and plan again.
    if (plan_.empty()) plan_.push_back(at);
}

input_frame autopilot::next(world& w, const input_frame& given) {
    observe(w);
    const std::uint64_t n = w.step_number();
    const double now = angle_after(n);
    int step = 0;
    // The copy runs on a step for every step of the world, so plans find the future
    // recorded and measured already, and no frame waits on much of it; the steps gone by are
    // let go as it goes, as the next plan would, so it holds a horizon of them and no more.
    if (running_ && scout_) {
        scout_->drop_before(n + 1);
        scout_->run_to(n + horizon, *tables_, now);
    }
    if (running_) {
        const evilsphere* sphere = w.first<evilsphere>();
        // An attack started in the last step: plan again with all it will do.
        const bool attack_started =
            sphere && sphere->attack_running && sphere->attack_position == 0;
        // Dragged off the plan, say: to the last bits, as a marker dragged to an angle that is
        // not whole may not come back to the sums of its plan.
        const bool off_plan = plan_covers(n) && std::fabs(plan_[n - plan_from_] - now) > 1e-6;
        if (!plan_covers(n + 1) || attack_started || off_plan ||
            plan_from_ + plan_.size() < n + 1 + plan_margin)
            plan(w);
        if (plan_covers(n + 1)) {
            const double want = plan_[n + 1 - plan_from_];
            step = want > now ? 1 : want < now ? -1 : 0;
        }
    }
    last_frame_ = steered(given, step, last_frame_ ? &*last_frame_ : nullptr);
    return *last_frame_;
}

} // namespace gyre
