#include "platform/paths.h"
#include <SDL.h>
#include <system_error>

namespace gyre {

namespace {
bool has_art(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p / "art" / "spr_player.svg", ec);
}
} // namespace

std::optional<std::filesystem::path> find_assets_beside(const std::filesystem::path& program_dir) {
    // Installed, the artwork is in the prefix's data folder, as far from the program under every
    // prefix; a build tree keeps a copy beside the program. Nothing names a folder of the
    // machine that built it, so the program can be moved and packaged.
    for (const auto& c : {program_dir / GYRE_ASSETS_FROM_PROGRAM, program_dir / "assets"})
        if (has_art(c)) return std::filesystem::weakly_canonical(c);
    return std::nullopt;
}

std::optional<std::filesystem::path> find_assets() {
    char* base = SDL_GetBasePath();
    if (!base) return std::nullopt;
    const std::filesystem::path program_dir(base);
    SDL_free(base);
    return find_assets_beside(program_dir);
}

} // namespace gyre
