#include "platform/paths.h"
#include <SDL.h>
#include <system_error>
#include <vector>

namespace gyre {

namespace {
bool has_art(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p / "art" / "spr_player.svg", ec);
}
} // namespace

std::optional<std::filesystem::path> find_assets() {
    std::vector<std::filesystem::path> candidates;
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path exe_dir(base);
        SDL_free(base);
        candidates.push_back(exe_dir / ".." / "share" / "gyre");
        candidates.push_back(exe_dir / "assets");
    }
    candidates.emplace_back(GYRE_INSTALL_ASSETS);
    candidates.emplace_back(GYRE_BUILD_ASSETS);
    for (const auto& c : candidates)
        if (has_art(c)) return std::filesystem::weakly_canonical(c);
    return std::nullopt;
}

std::filesystem::path default_data_dir() {
    if (char* pref = SDL_GetPrefPath("gyre", "gyre")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    return std::filesystem::current_path();
}

} // namespace gyre
