// A fuzz target for user-dirs.dirs, which names the desktop's pictures folder: any bytes give
// no folder or an absolute one.
#include "settings/user_folders.h"
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path home = "/home/player";
    const auto pictures = gyre::pictures_in_user_dirs(text, home);
    if (pictures && !pictures->is_absolute()) std::abort();
    return 0;
}
