/*
 * Looks up key names and codes in SDL's own table. Both directions are plain casts, which hold
 * only while the game's codes equal SDL's, so the assertions stop the build if a listed one
 * differs.
 */
#include "platform/sdl_key_names.h"
#include <SDL.h>
#include <string>

namespace gyre {

// The game's own key codes are SDL's keycodes, and its pad buttons SDL's buttons.
static_assert(key_code_mask == SDLK_SCANCODE_MASK);
static_assert(keys::backspace == SDLK_BACKSPACE && keys::enter == SDLK_RETURN &&
              keys::escape == SDLK_ESCAPE && keys::space == SDLK_SPACE &&
              keys::del == SDLK_DELETE && keys::a == SDLK_a && keys::c == SDLK_c &&
              keys::d == SDLK_d && keys::p == SDLK_p && keys::r == SDLK_r && keys::f1 == SDLK_F1 &&
              keys::f11 == SDLK_F11 && keys::right == SDLK_RIGHT && keys::left == SDLK_LEFT &&
              keys::down == SDLK_DOWN && keys::up == SDLK_UP &&
              keys::keypad_enter == SDLK_KP_ENTER);
// Comparing count with SDL's maximum also stops the build when SDL's list of buttons has a
// different length.
static_assert(static_cast<int>(pad_button::a) == SDL_CONTROLLER_BUTTON_A &&
              static_cast<int>(pad_button::b) == SDL_CONTROLLER_BUTTON_B &&
              static_cast<int>(pad_button::back) == SDL_CONTROLLER_BUTTON_BACK &&
              static_cast<int>(pad_button::start) == SDL_CONTROLLER_BUTTON_START &&
              static_cast<int>(pad_button::dpup) == SDL_CONTROLLER_BUTTON_DPAD_UP &&
              static_cast<int>(pad_button::dpdown) == SDL_CONTROLLER_BUTTON_DPAD_DOWN &&
              static_cast<int>(pad_button::dpleft) == SDL_CONTROLLER_BUTTON_DPAD_LEFT &&
              static_cast<int>(pad_button::dpright) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT &&
              static_cast<int>(pad_button::touchpad) == SDL_CONTROLLER_BUTTON_TOUCHPAD &&
              static_cast<int>(pad_button::count) == SDL_CONTROLLER_BUTTON_MAX);

// SDL needs a terminated string, which a string_view does not promise, hence the copy. A name SDL
// does not know gives nullopt.
std::optional<key_code> sdl_key_names::code(std::string_view name) const {
    const std::string n(name);
    const SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
    if (k == SDLK_UNKNOWN) return std::nullopt;
    return static_cast<key_code>(k);
}

// SDL may reuse the buffer it returns, so the name is copied into a string; a key without a name
// gives an empty one.
std::string sdl_key_names::name(key_code k) const {
    return SDL_GetKeyName(static_cast<SDL_Keycode>(k));
}

} // namespace gyre
