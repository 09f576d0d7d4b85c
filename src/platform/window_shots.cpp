/*
 * Picks a folder and an unused file name for a screenshot, writes the picture there and shortens
 * its path for display. save_window_shot makes the folder before it asks screenshot_name for a
 * name, and passes any failure back as text.
 */
#include "platform/window_shots.h"
#include "platform/screenshot.h"
#include <cstdio>
#include <system_error>

namespace gyre {

std::optional<std::filesystem::path>
screenshot_folder(const std::optional<std::filesystem::path>& pictures,
                  const std::optional<std::filesystem::path>& data) {
    if (pictures) return *pictures / "gyre";
    if (data) return *data / "screenshots";
    return std::nullopt;
}

std::filesystem::path screenshot_name(const std::filesystem::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64];
    // strftime returns 0 when the stamp does not fit and leaves the buffer unspecified, so the raw
    // time is written instead.
    if (std::strftime(stamp, sizeof stamp, "gyre-%Y-%m-%d-%H-%M-%S", &local) == 0)
        std::snprintf(stamp, sizeof stamp, "gyre-%lld", static_cast<long long>(when));
    std::filesystem::path p = folder / (std::string(stamp) + ".png");
    // Taking an error code keeps the lookup from throwing; symlink_status does not follow links,
    // so even a dangling link counts as a taken name.
    std::error_code ec;
    // A second shot in the same second takes the next free number; a thousand is plenty.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(p, ec)) && n < 1000;
         ++n)
        p = folder / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    return p;
}

result<std::filesystem::path> save_window_shot(SDL_Renderer* r, int w, int h,
                                               const std::filesystem::path& folder,
                                               std::time_t when) {
    std::error_code ec;
    // The result is false for a folder that already exists too, so only ec tells a failure.
    std::filesystem::create_directories(folder, ec);
    if (ec) return failure{"cannot make " + folder.string() + ": " + ec.message()};
    const std::filesystem::path file = screenshot_name(folder, when);
    if (auto saved = save_target(r, w, h, file); !saved) return failure{saved.error()};
    return file;
}

std::string shown_path(const std::filesystem::path& p,
                       const std::optional<std::filesystem::path>& home) {
    if (!home) return p.string();
    // With home /home/ann, /home/ann/a.png gives a.png and shows as ~/a.png; /tmp/a.png gives
    // ../../tmp/a.png, whose leading .. keeps the full path.
    const auto rel = p.lexically_relative(home->lexically_normal());
    if (rel.empty() || *rel.begin() == "..") return p.string();
    return "~/" + rel.string();
}

} // namespace gyre
