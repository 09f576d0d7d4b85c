// A fuzz target for the settings file's readers: any bytes as gamedata.ini give options in
// their ranges and controls that bind no key twice and no fixed key, with warnings and without
// a single byte of the file rewritten.
#include "settings/settings_file.h"
#include "core/keys.h"
#include "settings/controls.h"
#include "settings/options.h"
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("gyre-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::string contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gyre;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto file = folder() / settings_file_name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    settings_file storage(folder());
    std::ostringstream warnings;
    const game_options o = read_options(storage, &warnings);
    for (std::size_t i = 0; i < option_count; ++i) {
        const int v = o.values[i];
        const bool level = info(static_cast<option>(i)).level;
        if (level ? (v < 0 || v > 100) : (v != 0 && v != 1)) std::abort();
    }
    const game_key_names names;
    const controls c = read_controls(storage, names, &warnings);
    for (std::size_t a = 0; a < action_count; ++a)
        for (key_code k : c.keys[a]) {
            if (k == keys::none) continue;
            if (is_fixed_key(k) || c.action_of(k) != static_cast<action>(a)) std::abort();
        }
    if (contents(file) != text) std::abort(); // reading never writes
    return 0;
}
