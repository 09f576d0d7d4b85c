#include "session/session.h"
#include "core/cued_step.h"
#include "core/field.h"
#include "core/world.h"
#include "menus/view.h"
#include "playfield/camera.h"
#include "presentation/controls_card.h"
#include "session/demo_label.h"
#include "settings/board_settings.h"

namespace gyre {

namespace {

bool any_held(const tick_input& in, const action_keys& keys) {
    for (key_code k : keys)
        if (k != keys::none && in.is_held(k)) return true;
    return false;
}

bool any_pressed(const tick_input& in, const action_keys& keys) {
    for (key_code k : keys)
        if (k != keys::none && in.was_pressed(k)) return true;
    return false;
}

// Held and pressed as the devices said: a source that counts a tap between two ticks as held
// lists the key as held itself.
void set(input_frame& f, key k, bool held, bool pressed) {
    if (held) f.held |= input_frame::bit(k);
    if (pressed) f.pressed |= input_frame::bit(k);
}

// The world input while a menu takes the rest: only the keys with a fixed meaning.
input_frame fixed_keys_only(const input_frame& full) {
    const std::uint32_t fixed =
        input_frame::bit(key::r) | input_frame::bit(key::c) | input_frame::bit(key::backspace);
    input_frame f;
    f.held = full.held & fixed;
    f.pressed = full.pressed & fixed;
    f.pointer = full.pointer;
    return f;
}

} // namespace

input_frame world_input(const tick_input& in, const controls& keys) {
    input_frame f;
    set(f, key::left,
        any_held(in, keys.of(action::left)) || in.pad_is_held(pad_button::dpleft) ||
            in.pad_leftx <= -stick_dead_zone,
        any_pressed(in, keys.of(action::left)) || in.pad_was_pressed(pad_button::dpleft));
    set(f, key::right,
        any_held(in, keys.of(action::right)) || in.pad_is_held(pad_button::dpright) ||
            in.pad_leftx >= stick_dead_zone,
        any_pressed(in, keys.of(action::right)) || in.pad_was_pressed(pad_button::dpright));
    set(f, key::start, any_held(in, keys.of(action::start)) || in.pad_is_held(pad_button::a),
        any_pressed(in, keys.of(action::start)) || in.pad_was_pressed(pad_button::a));
    set(f, key::r, in.is_held(keys::r), in.was_pressed(keys::r));
    set(f, key::c, in.is_held(keys::c), in.was_pressed(keys::c));
    set(f, key::backspace, in.is_held(keys::backspace), in.was_pressed(keys::backspace));
    f.button = in.button;
    f.released = in.released;
    f.pointer = in.pointer;
    return f;
}

game_session::game_session(session_services s)
    : s_(s), options_(read_options(s.storage, s.warnings)),
      keys_(read_controls(s.storage, s.names, s.warnings)) {
    apply_volumes();
    show_controls();
    // The picture of the launch, before the first step.
    view_.present(s_.game, s_.sound, options_);
    view_.compose(options_);
}

void game_session::enable_attract(attract_services s) {
    attract_.emplace(std::move(s));
}

world* game_session::demo_world() {
    demo_run* d = attract_ ? attract_->demo() : nullptr;
    return d ? &d->game() : nullptr;
}

const world* game_session::demo_world() const {
    const demo_run* d = attract_ ? attract_->demo() : nullptr;
    return d ? &d->game() : nullptr;
}

bool game_session::in_run() const {
    return s_.game.run().on();
}

bool game_session::quit_requested() const {
    return quit_ || s_.game.quit_requested();
}

void game_session::apply_volumes() {
    // The volume is the level of all sound under the sound toggle; music and effects are
    // shares of it.
    const double all = options_.share(option::volume);
    s_.sound.set_music_volume(all * options_.share(option::music_volume));
    s_.sound.set_effects_volume(all * options_.share(option::effects_volume));
}

void game_session::set_fullscreen(bool on, bool store) {
    if (options_.on(option::fullscreen) == on) return;
    options_[option::fullscreen] = on ? 1 : 0;
    if (store) write_option(s_.storage, option::fullscreen, options_[option::fullscreen]);
}

void game_session::store(const menu_outcome& out, const controls& before) {
    for (std::size_t i = 0; i < option_count; ++i)
        if (out.options_changed[i]) {
            const auto o = static_cast<option>(i);
            write_option(s_.storage, o, options_[o]);
        }
    if (out.any_option()) apply_volumes();
    // Only the actions whose keys changed are written: an unreadable value elsewhere stays.
    if (out.controls_changed) {
        for (std::size_t a = 0; a < action_count; ++a)
            if (keys_.keys[a] != before.keys[a])
                write_action_keys(s_.storage, s_.names, keys_, static_cast<action>(a));
        show_controls();
    }
}

void game_session::show_controls() {
    view_.pass().set_controls_lines(lines_of_device(control_lines(keys_, s_.names), device_),
                                    device_ == prompt_device::pad);
}

void game_session::note_device(const tick_input& in) {
    const auto touched = device_touched(in, stick_was_pushed_);
    stick_was_pushed_ = stick_pushed(in);
    if (!touched || *touched == device_) return;
    device_ = *touched;
    show_controls();
}

bool game_session::show_demo(const tick_input& in) {
    if (!attract_ || !attract_->showing()) return false;
    demo_run& demo = *attract_->demo();
    // Over in the last tick: the title is back from this one.
    if (demo.over()) {
        attract_->finish();
        return false;
    }
    if (wakes_from_demo(in)) {
        attract_->wake(in);
        return false;
    }
    if (demo_viewed_ != attract_->demos_started()) {
        demo_view_.emplace();
        demo_viewed_ = attract_->demos_started();
    }
    demo.step();
    demo_view_->present(demo.game(), demo.cues(), options_);
    // The demo's record is its own, so the player is not shown one that is not theirs.
    demo_view_->compose(options_, false);
    return true;
}

bool game_session::tick(const tick_input& raw) {
    ++ticks_;
    note_device(raw);
    run_ended_ = false;
    stats_asked_ = false;
    boards_asked_ = menu_outcome{};
    // A demo plays over the title and the world waits behind it, as still as in a pause.
    demo_shown_ = show_demo(raw);
    if (demo_shown_) {
        paused_ = false;
        return false;
    }
    const tick_input& in = attract_ ? attract_->filter(raw) : raw;
    const menu_moves moves = moves_.read(in, keys_);
    const bool pause_key =
        any_pressed(in, keys_.of(action::pause)) || in.pad_was_pressed(pad_button::start);
    const bool running = in_run();
    const input_frame full = world_input(in, keys_);
    input_frame step_input = full;
    bool step = true;

    // F1 or the pad's Back shows or hides the card of the controls, anywhere but while a key
    // or a name is awaited.
    if ((in.was_pressed(keys::f1) || in.pad_was_pressed(pad_button::back)) &&
        menu_.page() != menu_page::capture && menu_.page() != menu_page::boards_name)
        view_.pass().toggle_controls_card();
    const bool menu_was_open = menu_.open();
    // Keys typed into a name are letters, never the world's R, C or Backspace.
    const bool typing = menu_.page() == menu_page::boards_name;
    if (!menu_.open()) {
        // A run pauses when the window loses the focus or the pad that played it is unplugged.
        if (running && (pause_key || in.focus == focus_change::lost || in.pad_lost)) {
            menu_.open_main(true);
            step = false;
        } else if (!running && pause_key) {
            // On the title the menu opens over the field, which goes on.
            menu_.open_main(false);
            step_input = fixed_keys_only(full);
        }
    } else {
        // Backspace quits at once from any page but those that wait for a key or a name.
        if (menu_.page() != menu_page::capture && menu_.page() != menu_page::boards_name &&
            in.was_pressed(keys::backspace))
            quit_ = true;
        menu_outcome out;
        if (in.focus == focus_change::lost || in.pad_lost) {
            // Away from the window or without its pad, a countdown waits on the pause's page
            // again.
            menu_.hold();
        } else {
            const controls before = keys_;
            out = menu_.update(moves, options_, keys_, s_.names, view_width, view_height);
            store(out, before);
        }
        if (out.quit) quit_ = true;
        if (out.stats) stats_asked_ = true;
        if (out.boards_on && !write_boards_enabled(s_.storage, *out.boards_on))
            menu_.tell("The setting could not be saved; the boards are as chosen until you quit.");
        boards_asked_ = out;
        if (out.resumed) {
            step_input = full;
        } else if (menu_.over_pause() && menu_.open()) {
            step = false;
        } else {
            // The title's menu, or the tick it closed in: the field goes on without the keys
            // and clicks the menu took.
            step_input = fixed_keys_only(full);
            if (typing || menu_.page() == menu_page::boards_name)
                step_input.held = step_input.pressed = 0;
            if (!menu_.open() && in.button) swallow_button_ = true;
        }
    }
    // A button held when a menu let go of it belongs to the menu until it is released.
    if (swallow_button_) {
        if (!in.button) swallow_button_ = false;
        step_input.button = false;
        step_input.released = false;
    }
    // A menu that opens puts the card away: the menu is what the keys work now.
    if (menu_.open() && !menu_was_open && view_.pass().controls_card_shown())
        view_.pass().toggle_controls_card();
    paused_ = !step;
    if (quit_) {
        // Quit from the menu, or Backspace over it: the record shown is kept.
        keep_record(s_.game);
        return false;
    }
    if (step) {
        last_input_ = steer_ ? steer_(s_.game, step_input) : step_input;
        cued_step(s_.game, s_.sound, last_input_);
        run_ended_ = s_.game.run().ended_by(run_end::hit);
        view_.present(s_.game, s_.sound, options_);
    }
    view_.compose(options_);
    // The title counts as idle while nothing is open over it and nobody touches anything.
    if (attract_)
        attract_->count(raw,
                        !in_run() && !menu_.open() && !view_.pass().controls_card_shown() &&
                            !quit_requested(),
                        s_.game);
    return step;
}

menu_moves game_session::hold_tick(const tick_input& in) {
    ++ticks_;
    note_device(in);
    run_ended_ = false;
    stats_asked_ = false;
    boards_asked_ = menu_outcome{};
    demo_shown_ = false;
    paused_ = true;
    return moves_.read(in, keys_);
}

const frame& game_session::scene() const {
    return demo_shown_ ? demo_view_->scene() : view_.scene();
}

void game_session::draw_menus(frame& f) const {
    if (demo_shown_) {
        draw_demo_label(f, options_.on(option::fixed_view));
        return;
    }
    const menu_scene seen{menu_, options_, keys_, s_.names, s_.game, device_};
    if (device_ == prompt_device::pad) show_pad_hint(f);
    draw_scene_marks(seen, f);
    for (const overlay_item& it : view_.pass().screen_overlay()) f.add(it);
    gyre::draw_menus(seen, f);
}

frame game_session::picture() const {
    frame f = scene();
    draw_menus(f);
    return f;
}

} // namespace gyre
