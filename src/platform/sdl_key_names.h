#pragma once
// The names of keys as SDL knows them, every one of them, for scripts and the controls.
#include "core/keys.h"

namespace gyre {

/// Key names by SDL: "Left", "Return", "A", "Keypad Enter", in any case.
class sdl_key_names final : public key_names {
  public:
    std::optional<key_code> code(std::string_view name) const override;
    std::string name(key_code k) const override;
};

} // namespace gyre
