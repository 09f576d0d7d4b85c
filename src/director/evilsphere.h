#pragma once
// The sphere: the fixed centre, the attack director and the runner of attacks.
#include "attacks/runtime.h"
#include "core/entity.h"
#include <optional>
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
    int attack_index = -1;       ///< number of the current attack; -1 before the first start
    int attack_position = 0;     ///< steps since the current attack was started
    bool attack_running = false; ///< whether it advances

    /// Practice mode: every draw of phases 1 to 4 gives this attack.
    std::optional<int> only_attack;

    /// Starts attack k from its first moment, abandoning the current one.
    void start_attack(int k);
    /// Starts the attack of that name, as start_attack does.
    void start_by_name(std::string_view name);
    /// Stops the current attack: none of its remaining moments run.
    void stop_attack() { attack_running = false; }
    /// The current attack, or null.
    const attack* current_attack() const;

    void create(world& w) override;
    void advance(world& w) override;
    void step(world& w) override;
    void fields(field_sink& out) const override;

  private:
    std::size_t next_moment_ = 0; // first moment not yet run since the start
};

} // namespace gyre
