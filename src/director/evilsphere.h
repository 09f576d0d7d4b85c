#pragma once
// The sphere: the fixed centre, the attack director and the runner of attacks.
#include "attacks/pack.h"
#include "attacks/runtime.h"
#include "core/entity.h"
#include <memory>
#include <string_view>

namespace gyre {

/// One for the whole life of the program; it runs the attacks' moments, so it carries
/// their working fields (offset, modifier, shoot_speed, shoot, off_mod).
class evilsphere final : public entity, public working_fields {
  public:
    static constexpr kind_id kind_of = kind_id::evilsphere; ///< its kind

    int phase = 0;       ///< 0 title screen, 1 to 4 difficulty of the run
    int can_attack = 20; ///< steps left until the next attack is chosen

    // The attack slot.
    int attack_position = 0;     ///< steps since the current attack was started
    bool attack_running = false; ///< whether it advances

    /// Practice mode: every draw of a run's phases gives this attack of the pack.
    const attack* only_attack = nullptr;

    /// Plays the attacks and director of pack p from now on; the current attack stops.
    void use_pack(std::shared_ptr<const pack> p);
    /// The pack it plays.
    const pack& played() const { return *pack_; }
    /// Starts attack a (one of the pack's) from its first moment, abandoning the current one.
    void start_attack(const attack& a);
    /// Starts the pack's attack of that name, as start_attack does; false when there is none.
    bool start_by_name(std::string_view name);
    /// Stops the current attack: none of its remaining moments run.
    void stop_attack() { attack_running = false; }
    /// The current attack, or null before the first start.
    const attack* current_attack() const { return attack_; }

    void create(world& w) override;
    void advance(world& w) override;
    void step(world& w) override;
    void fields(field_sink& out) const override;

  private:
    std::shared_ptr<const pack> pack_ = builtin_pack(); // shared with the world's copies
    const attack* attack_ = nullptr;                    // into pack_
    std::size_t next_moment_ = 0;                       // first moment not yet run since the start
};

} // namespace gyre
