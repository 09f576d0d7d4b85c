// A fuzz target for the settings file: any bytes as gamedata.ini give options in their ranges,
// controls that bind no key twice and no fixed key, and a window's place that opens wholly on
// a display, with warnings and without a single byte of the file rewritten; and a save of the
// record and the sound choice then reads back as written, with every other key reading as it did
// and every comment kept, in memory and on disk.
#include "settings/settings_file.h"
#include "core/keys.h"
#include "settings/controls.h"
#include "settings/keys.h"
#include "settings/options.h"
#include "settings/settings_text.h"
#include "settings/window_place.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A folder for the files, in memory where the machine has one, as a save flushes to disk;
// removed when the fuzzer ends.
class scratch_folder {
  public:
    scratch_folder() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        path_ = base / ("gyre-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~scratch_folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const std::filesystem::path& folder() {
    static const scratch_folder scratch;
    return scratch.path();
}

std::string contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void check(bool holds) {
    if (!holds) std::abort();
}

// The record the input asks to save: its first eight bytes as a number, if a finite one.
double record_of(const std::uint8_t* data, std::size_t size) {
    double v = static_cast<double>(size);
    if (size >= sizeof v) std::memcpy(&v, data, sizeof v);
    return std::isfinite(v) ? v : static_cast<double>(size);
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The record's and the sound choice's own lines, which a save rewrites.
bool ours(const gyre::settings_entry& e) {
    return lower(e.section) == gyre::settings_section &&
           (lower(e.key) == gyre::hiscore_key || lower(e.key) == gyre::sound_key);
}

bool is_comment(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    return first != std::string::npos && (line[first] == ';' || line[first] == '#');
}

// The lines of a text, split at any line break.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            line += text[i];
            continue;
        }
        out.push_back(line);
        line.clear();
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// Reading the options and the controls: in range, no key twice, the file left as it was.
void check_reading(const std::string& text) {
    using namespace gyre;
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
    // The window opens wholly on one of two displays, and a window left where it opened
    // writes nothing.
    const window_place place = read_window_place(storage, &warnings);
    const std::vector<desktop_rect> displays = {{0, 0, 1920, 1080}, {1920, -200, 800, 300}};
    const window_opening at = open_window_at(place, displays);
    check(at.display == 0 || at.display == 1);
    const desktop_rect& area = displays[static_cast<std::size_t>(at.display)];
    check(at.rect.x >= area.x && at.rect.y >= area.y && at.rect.x + at.rect.w <= area.x + area.w &&
          at.rect.y + at.rect.h <= area.y + area.h);
    check(at.rect.w >= std::min(least_window_width, area.w) &&
          at.rect.h >= std::min(least_window_height, area.h));
    check(write_window_place(storage, place, place));
    if (contents(file) != text) std::abort(); // reading never writes
}

// A save in memory: what is set reads back, and everything else stays.
void check_saving(const std::string& text, const std::string& record) {
    using namespace gyre;
    const settings_text before(text);
    settings_text saved(text);
    saved.set(settings_section, hiscore_key, record);
    saved.set(settings_section, sound_key, "1");
    const settings_text back(saved.text());
    check(back.value(settings_section, hiscore_key) == record);
    check(back.value(settings_section, sound_key) == "1");
    for (const auto& e : before.entries())
        if (!ours(e)) check(back.value(e.section, e.key) == before.value(e.section, e.key));
    // Every comment, header and line the reader makes nothing of is still there.
    const auto now = lines_of(saved.text());
    for (const auto& line : lines_of(text))
        if (line.find('=') == std::string::npos || is_comment(line))
            check(std::find(now.begin(), now.end(), line) != now.end());
    // A save of what reads back already changes nothing.
    settings_text again(saved.text());
    again.set(settings_section, sound_key, "1");
    check(again.text() == saved.text());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gyre;
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_reading(text);
    const double record = record_of(data, size);
    check_saving(text, number_text(record));

    // On disk, through the settings file the game uses: the file as check_reading left it.
    {
        settings_file s(folder());
        if (!s.write(settings_section, hiscore_key, record)) return 0; // too large to be ours
        check(s.write(settings_section, sound_key, 1));
    }
    settings_file fresh(folder());
    const auto hiscore = fresh.read(settings_section, hiscore_key);
    check(hiscore && *hiscore == record);
    check(fresh.read(settings_section, sound_key) == 1.0);
    return 0;
}
