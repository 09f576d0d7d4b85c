#pragma once
// The base of every kind: the shared attributes and the handlers the step loop calls.
#include "core/boxes.h"
#include "core/colour.h"
#include "core/frame.h"
#include "core/input.h"
#include "core/kinds.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace gyre {

class world;
class entity_run;

/// Which handlers a kind has; the loop calls only these. They are worked out from the
/// class itself (handlers_of), never written by hand.
enum handler_bits : std::uint16_t {
    on_begin_step = 1 << 0,
    on_timer = 1 << 1,
    on_keys_held = 1 << 2,
    on_keys_pressed = 1 << 3,
    on_mouse_held = 1 << 4,
    on_click = 1 << 5,
    on_step = 1 << 6,
    on_contact = 1 << 7,
    on_end_step = 1 << 8,
    on_draw = 1 << 9,
    on_advance = 1 << 10,
    on_motion = 1 << 11, ///< moves in the motion phase: every kind but those stepped in runs
    handler_count = 12,  ///< how many handlers there are
};

/// Receives an entity's own fields by name, for traces.
class field_sink {
  public:
    virtual ~field_sink() = default;
    /// One real-valued field.
    virtual void field(std::string_view name, double value) = 0;
};

/// One thing on the field. Fields are plain public values that others read and write.
class entity {
  public:
    virtual ~entity() = default;
    entity() = default;
    entity& operator=(const entity&) = delete;

    // The fields are laid out by use, a cache line at a time. The first (with the
    // vtable pointer) is all the contact sweep reads; the motion adds the second, the
    // step of a projectile and the drawing the third.

    bool dead = false;                   ///< removed: gets no further handler
    kind_id kind = kind_id::count;       ///< the entity's kind
    std::uint16_t handlers = 0;          ///< handler_bits of its kind
    std::uint32_t slot = 0;              ///< its place in the world's slot table, for handles
    double x = 0;                        ///< position in play-field pixels
    double y = 0;                        ///< position in play-field pixels
    const sprite_info* sprite = nullptr; ///< artwork; nothing is drawn without it
    double scale_x = 1;                  ///< horizontal drawing scale
    double scale_y = 1;                  ///< vertical drawing scale
    double display_angle = 0;            ///< heading the artwork is turned to

    double move_speed = 0;     ///< pixels per step of the automatic motion
    double move_direction = 0; ///< heading of the automatic straight motion

  private:
    friend class world;
    double step_x_ = 0; // the motion of one step, worked out for the heading and speed
    double step_y_ = 0; // in the two fields after it
    double cached_direction_ = 0;
    double cached_speed_ = 0;

  public:
    std::uint64_t born_step = 0;           ///< the step in which it was created
    int timer0 = -1;                       ///< countdown: fires on reaching 0; -1 is stopped
    kind_id contact_kind = kind_id::count; ///< family whose touch calls contact()

    double fill = 1;      ///< flash whiteness: 1 slot colour, 0 white
    colour tint = white;  ///< multiplied into the artwork
    double alpha = 1;     ///< opacity
    std::uint64_t id = 0; ///< unique within a run of the program, in creation order
    int frame = 0;        ///< sub-image shown

    /// Position as a point.
    vec2 pos() const { return {x, y}; }
    /// Moves the entity to p.
    void place(vec2 p) {
        x = p.x;
        y = p.y;
    }
    /// The box of its artwork as drawn (scale and turn included); a point without artwork.
    box bounds() const;
    /// No pixel of its artwork lies further than this from its origin, however it is turned.
    double reach() const {
        return sprite ? sprite->reach * std::max(std::fabs(scale_x), std::fabs(scale_y)) : 0;
    }
    /// The turn of its artwork, worked out again only when display_angle has changed.
    const turn& display_turn() const {
        if (turn_.angle != display_angle) turn_ = turn_of(display_angle);
        return turn_;
    }
    /// Turns the artwork to `t.angle` when its cosine and sine are already known.
    void set_display_turn(const turn& t) {
        display_angle = t.angle;
        turn_ = t;
    }
    /// Sets off at heading `t.angle` and speed v when the heading's cosine and sine are
    /// already known: the motion takes the same step it would work out itself.
    void set_motion(const turn& t, double v) {
        move_direction = t.angle;
        move_speed = v;
        remember_step(motion_step(sin_cos{t.s, t.c}, v));
    }

    /// Runs once inside create(), before the creator sets any field.
    virtual void create(world&) {}
    /// Beginning of the step.
    virtual void begin_step(world&) {}
    /// The attack phase, right after the beginning of the step.
    virtual void advance(world&) {}
    /// timer0 reached 0.
    virtual void timer(world&) {}
    /// Keys held during the step.
    virtual void keys_held(world&, const input_frame&) {}
    /// Keys that went down at the step.
    virtual void keys_pressed(world&, const input_frame&) {}
    /// The left button is held, wherever the pointer is.
    virtual void mouse_held(world&) {}
    /// The left button was released over this entity's click shape.
    virtual void click(world&) {}
    /// The step itself.
    virtual void step(world&) {}
    /// Touching a living entity of contact_kind, once for each.
    virtual void contact(world&, entity&) {}
    /// End of the step.
    virtual void end_step(world&) {}
    /// Drawing, for kinds that draw more than their own artwork.
    virtual void draw(world&, gyre::frame&) {}
    /// Its own fields, for traces.
    virtual void fields(field_sink&) const {}

    /// Its own artwork under its attributes, as the default drawing shows it.
    world_item picture() const {
        return {sprite, frame, pos(), display_angle, scale_x, scale_y, tint, alpha, picture_id(id)};
    }
    /// Default drawing: its picture, when it has artwork.
    void draw_self(gyre::frame& f) const {
        if (sprite) f.items.push_back(picture());
    }

  protected:
    /// Only a world copies an entity, into a copy of itself (world's copy constructor).
    entity(const entity&) = default;

  private:
    friend class entity_run;
    // One step of the automatic straight motion at the current heading and speed.
    void move_on() {
        if (move_speed == 0) return;
        if (move_direction != cached_direction_ || move_speed != cached_speed_)
            remember_step(motion_step(move_direction, move_speed));
        x += step_x_;
        y += step_y_;
    }
    // Keeps d as the step of the current heading and speed.
    void remember_step(vec2 d) {
        step_x_ = d.x;
        step_y_ = d.y;
        cached_direction_ = move_direction;
        cached_speed_ = move_speed;
    }
    mutable turn turn_; // cosine and sine of display_angle, for boxes and contacts
};

// Whether a pointer to a handler names one of another class than entity: the handler of
// a class that overrides it.
template <class member> inline constexpr bool overridden = true;
template <class R, class... A> inline constexpr bool overridden<R (entity::*)(A...)> = false;

/// Whether a kind steps a run of its entities at once (see entity_run).
template <class T> inline constexpr bool steps_in_runs = requires(world& w, const entity_run& r) {
    T::step_run(w, r);
};

/// The handlers a kind's class overrides: the phases in which the step loop calls it.
template <class T> constexpr std::uint16_t handlers_of() {
    static_assert(std::is_base_of_v<entity, T>, "a kind's class is an entity");
    const auto bit = [](bool has, handler_bits b) { return has ? b : 0; };
    return static_cast<std::uint16_t>(
        bit(!steps_in_runs<T>, on_motion) |
        bit(overridden<decltype(&T::begin_step)>, on_begin_step) |
        bit(overridden<decltype(&T::advance)>, on_advance) |
        bit(overridden<decltype(&T::timer)>, on_timer) |
        bit(overridden<decltype(&T::keys_held)>, on_keys_held) |
        bit(overridden<decltype(&T::keys_pressed)>, on_keys_pressed) |
        bit(overridden<decltype(&T::mouse_held)>, on_mouse_held) |
        bit(overridden<decltype(&T::click)>, on_click) |
        bit(overridden<decltype(&T::step)> || steps_in_runs<T>, on_step) |
        bit(overridden<decltype(&T::contact)>, on_contact) |
        bit(overridden<decltype(&T::end_step)>, on_end_step) |
        bit(overridden<decltype(&T::draw)>, on_draw));
}

} // namespace gyre
