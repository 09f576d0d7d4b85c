#include "replay/old_folder.h"
#include "core/atomic_file.h"
#include "core/files.h"
#include "playfield/camera.h"
#include "replay/archive.h"
#include "replay/history.h"
#include "replay/replay.h"
#include "settings/keys.h"
#include "settings/settings_file.h"
#include "settings/settings_text.h"
#include "settings/user_folders.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace gyre {

namespace {

namespace fs = std::filesystem;

// The largest file brought over by copying it whole: the largest replay the game reads, and
// more than a sound file may be.
constexpr std::size_t largest_copied = 64u << 20;
// A settings file larger than this is not one the game reads, and so not one it merges.
constexpr std::size_t largest_settings = 1u << 20;

std::string error_text(int error) {
    return std::strerror(error);
}

// Whether something (even a link to nothing) stands at the path.
bool stands(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Whether `a` was changed after `b`.
bool newer(const fs::path& a, const fs::path& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    if (sa.st_mtim.tv_sec != sb.st_mtim.tv_sec) return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec;
    return sa.st_mtim.tv_nsec > sb.st_mtim.tv_nsec;
}

// The history's lines that are runs (not blank, not the line of columns), in their order.
std::vector<std::string> history_runs(const std::string& text) {
    std::vector<std::string> runs;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line != history_columns) runs.push_back(std::move(line));
    }
    return runs;
}

// When a history line's run ended; a line without a readable time counts as the earliest.
std::int64_t ended_at(const std::string& line) {
    const auto t = utc_seconds(std::string_view(line).substr(0, line.find(',')));
    return t ? *t : std::numeric_limits<std::int64_t>::min();
}

// The score a replay's text records; -1 for one that cannot be read.
int score_of(const std::string& text) {
    const auto r = parse_replay(text);
    return r ? r->score : -1;
}

// The record a settings text holds, as the game honours it.
double record_of(const settings_text& s) {
    const auto v = s.value(settings_section, hiscore_key);
    return sanitise_record(v ? parse_number(*v) : std::nullopt);
}

// One bringing over, file by file.
class mover {
  public:
    mover(fs::path old, fs::path data, fs::path state)
        : old_(std::move(old)), data_(std::move(data)), state_(std::move(state)) {}

    old_folder_report run() {
        // What saves killed halfway left in the old folder is no file of the player's.
        remove_leftovers(old_ / settings_file_name);
        remove_leftovers(old_ / replays_folder / last_replay_name);
        remove_leftovers(old_ / replays_folder / best_replay_name);
        std::vector<fs::path> files, folders;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(old_, ec), end; !ec && it != end;
             it.increment(ec)) {
            const auto type = it->symlink_status(ec).type();
            const fs::path rel = it->path().lexically_relative(old_);
            if (type == fs::file_type::directory) folders.push_back(rel);
            if (type == fs::file_type::regular || type == fs::file_type::symlink)
                files.push_back(rel);
        }
        if (ec) error("cannot look through " + old_.string() + ": " + ec.message());
        std::sort(files.begin(), files.end());
        for (const fs::path& rel : files) bring(rel);
        // The folders it leaves empty go, the deepest first, and then the old folder itself.
        std::sort(folders.rbegin(), folders.rend());
        for (const fs::path& rel : folders) ::rmdir((old_ / rel).c_str());
        ::rmdir(old_.c_str());
        return report();
    }

  private:
    void bring(const fs::path& rel) {
        if (rel == settings_file_name) return bring_settings(rel);
        if (rel == history_file_name) return bring_history(rel);
        if (rel == fs::path(replays_folder) / best_replay_name)
            return bring_better(rel, [](const std::string& old_text, const std::string& new_text) {
                const int a = score_of(old_text), b = score_of(new_text);
                return a == b ? std::optional<bool>{} : std::optional<bool>{a > b};
            });
        bring_better(rel,
                     [](const std::string&, const std::string&) { return std::optional<bool>{}; });
    }

    // The settings: merged into the new file, or moved when there is none.
    void bring_settings(const fs::path& rel) {
        const fs::path from = old_ / rel, to = data_ / rel;
        if (!stands(to)) return place(from, to);
        const auto old_text = read(from, largest_settings);
        const auto new_text = read(to, largest_settings);
        if (!old_text || !new_text) return;
        const bool old_newer = newer(from, to);
        const settings_text older(old_newer ? *new_text : *old_text);
        settings_text merged(old_newer ? *old_text : *new_text);
        for (const settings_entry& e : older.entries())
            if (!merged.value(e.section, e.key)) merged.set(e.section, e.key, e.value);
        const double record =
            std::max(record_of(settings_text(*old_text)), record_of(settings_text(*new_text)));
        if (record > record_of(merged))
            merged.set(settings_section, hiscore_key, number_text(record));
        if (merged.text() != *new_text && !write(to, merged.text())) return;
        if (merged.text() != *new_text) moved_ = true;
        remove(from);
    }

    // The history: the runs of both, each once, in the order they ended.
    void bring_history(const fs::path& rel) {
        const fs::path from = old_ / rel, to = state_ / rel;
        if (auto made = make_private_folder(state_); !made) return error(made.error());
        if (!stands(to)) {
            const bool before = moved_;
            moved_ = false;
            place(from, to);
            history_moved_ = moved_;
            moved_ = moved_ || before;
            return;
        }
        const auto old_text = read(from, largest_copied);
        const auto new_text = read(to, largest_copied);
        if (!old_text || !new_text) return;
        std::vector<std::string> runs = history_runs(*new_text);
        const std::set<std::string> known(runs.begin(), runs.end());
        bool added = false;
        for (std::string& line : history_runs(*old_text))
            if (!known.count(line)) {
                runs.push_back(std::move(line));
                added = true;
            }
        if (added) {
            std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
                return ended_at(a) < ended_at(b);
            });
            std::string text = std::string(history_columns) + "\n";
            for (const std::string& line : runs) text += line + "\n";
            if (!write(to, text)) return;
            moved_ = history_moved_ = true;
        }
        remove(from);
    }

    // Any other file: moved when the new folder lacks it, else the better of the two goes
    // there and the other stays. `better` says whether the old one is the better by what
    // the two hold; when it cannot tell, the newer is.
    template <class judge> void bring_better(const fs::path& rel, judge better) {
        const fs::path from = old_ / rel, to = data_ / rel;
        if (!stands(to)) return place(from, to);
        const auto old_text = read(from, largest_copied);
        const auto new_text = read(to, largest_copied);
        if (!old_text || !new_text) return;
        if (*old_text == *new_text) return remove(from);
        const bool old_wins = better(*old_text, *new_text).value_or(newer(from, to));
        // The two change places in one step, so neither is ever lost. (A system without
        // that step, such as a browser's, never had the old folder: both stay as they are.)
#ifdef RENAME_EXCHANGE
        if (old_wins &&
            ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0)
            moved_ = true;
#else
        (void)old_wins;
#endif
        kept_.push_back(rel.string());
    }

    // Moves a file to where the new folder lacks it: a link stays a link to the same file,
    // and a file that cannot leave the old folder is copied.
    void place(const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        if (ec) return error("cannot make " + to.parent_path().string() + ": " + ec.message());
        if (fs::is_symlink(from, ec)) {
            fs::path target = fs::read_symlink(from, ec);
            if (!ec && target.is_relative())
                target = (from.parent_path() / target).lexically_normal();
            if (!ec) fs::create_symlink(target, to, ec);
            if (ec) return error("cannot move " + from.string() + ": " + ec.message());
            moved_ = true;
            return remove(from);
        }
        if (::rename(from.c_str(), to.c_str()) == 0) {
            moved_ = true;
            return;
        }
        const int why = errno;
        if (why != EXDEV && why != EACCES && why != EPERM && why != EROFS && why != EBUSY)
            return error("cannot move " + from.string() + ": " + error_text(why));
        const auto text = read(from, largest_copied);
        if (!text || !write(to, *text)) return;
        struct stat st {};
        if (::stat(from.c_str(), &st) == 0) ::chmod(to.c_str(), st.st_mode & 0777);
        moved_ = true;
        remove(from);
    }

    std::optional<std::string> read(const fs::path& p, std::size_t largest) {
        auto text = read_bounded_file(p, largest, p.string());
        if (!text) {
            error("cannot bring over " + p.string() + ": " + text.error() + "; it stays");
            return std::nullopt;
        }
        return std::move(*text);
    }

    bool write(const fs::path& p, const std::string& text) {
        const auto written = atomic_write(p, text);
        if (written) return true;
        error("cannot write " + p.string() + ": " + written.error());
        return false;
    }

    // The old copy of a file brought over goes; where the old folder cannot be changed it
    // stays, and the first start says so.
    void remove(const fs::path& from) {
        if (::unlink(from.c_str()) != 0 && errno != ENOENT && cannot_empty_.empty())
            cannot_empty_ = error_text(errno);
    }

    void error(std::string line) {
        errors_.push_back(std::move(line));
    }

    old_folder_report report() {
        old_folder_report r;
        r.moved = moved_;
        if (moved_) {
            r.lines.push_back("moved the files of " + old_.string() + " to " + data_.string() +
                              (history_moved_ ? ", and " + std::string(history_file_name) + " to " +
                                                    state_.string()
                                              : std::string()));
            if (!kept_.empty()) {
                std::string names;
                for (const std::string& k : kept_) names += (names.empty() ? "" : ", ") + k;
                r.lines.push_back(old_.string() + " keeps the older or lower copies of " + names +
                                  ", beside those in " + data_.string());
            }
            if (!cannot_empty_.empty())
                r.lines.push_back(old_.string() + " cannot be changed (" + cannot_empty_ +
                                  "): its files were copied, and it is left as it was");
        }
        for (std::string& e : errors_) r.lines.push_back(std::move(e));
        return r;
    }

    fs::path old_, data_, state_;
    bool moved_ = false;
    bool history_moved_ = false;
    std::vector<std::string> kept_;
    std::vector<std::string> errors_;
    std::string cannot_empty_;
};

} // namespace

old_folder_report move_old_folder(const fs::path& old, const fs::path& data,
                                  const fs::path& state) {
    std::error_code ec;
    if (!fs::is_directory(old, ec)) return {};
    return mover(old, data, state).run();
}

} // namespace gyre
