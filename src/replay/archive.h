#pragma once
// What a played game leaves in the data folder: the replay of the last run and of the record
// run under replays/, and a line of history.csv for each run.
#include "replay/history.h"
#include "replay/play_recorder.h"
#include "settings/no_folder_notice.h"
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace gyre {

/// The folder of the replays inside the data folder.
inline constexpr const char* replays_folder = "replays";
/// The replay of the last run that ended.
inline constexpr const char* last_replay_name = "last.gyre-replay";
/// The replay of the run that set the record.
inline constexpr const char* best_replay_name = "best.gyre-replay";

/// The record run's replay in a data folder.
inline std::filesystem::path best_replay_path(const std::filesystem::path& data) {
    return data / replays_folder / best_replay_name;
}

/// Where runs are kept: the data folder, which holds the replays, and the folder of the
/// history, the same one unless the per-user folders part them.
struct run_folders {
    /// Both in one folder, as a folder given on the command line has them.
    run_folders(std::filesystem::path folder) : data(folder), history(std::move(folder)) {}
    /// The replays in `data`, the history in `history_folder`.
    run_folders(std::filesystem::path data_folder, std::filesystem::path history_folder)
        : data(std::move(data_folder)), history(std::move(history_folder)) {}
    std::filesystem::path data;    ///< the data folder
    std::filesystem::path history; ///< the folder of history.csv
};

/// Writes what each run leaves behind. A folder that cannot be written costs one warning line
/// for the session, and play goes on. It touches nothing but its files, so it may write from
/// a thread of its own.
class play_archive {
  public:
    /// Keeps runs in the folders `folders`, or nowhere without them, which `none` says (the
    /// session's one line for its missing folder); warnings go to `warnings`.
    play_archive(std::optional<run_folders> folders, std::shared_ptr<no_folder_notice> none,
                 std::ostream& warnings)
        : folders_(std::move(folders)), none_(std::move(none)), warnings_(warnings) {}

    /// A run ended at `when`: its replay becomes the last one, and the best one too when it
    /// set the record and beat `stored_record`, the record in the settings file as the run
    /// ended (another copy of the game may have raised it); its history line is added.
    void keep(const ended_run& run, std::time_t when, double stored_record);

    /// The history line of a run.
    static history_entry entry_of(const ended_run& run, std::time_t when);

  private:
    void warn(const std::string& why);

    std::optional<run_folders> folders_;
    std::shared_ptr<no_folder_notice> none_;
    std::ostream& warnings_;
    bool warned_ = false;
    bool tidied_ = false;
};

} // namespace gyre
