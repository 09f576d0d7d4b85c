#pragma once
// The player's own folders, where desktops keep them: the game's data under $XDG_DATA_HOME
// (~/.local/share/gyre), its run history under $XDG_STATE_HOME (~/.local/state/gyre), and
// the pictures folder the desktop names for screenshots. The home folder is $HOME, or the
// password database's when HOME is not set.
#include "core/result.h"
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace gyre {

/// What the folders are worked out from: the environment and the password database. Tests
/// give their own.
struct user_environment {
    /// An environment variable's value; nothing when it is not set.
    std::function<std::optional<std::string>(const char* name)> variable;
    /// The home folder the password database gives the user; nothing when it has none.
    std::function<std::optional<std::string>()> password_home;
};

/// The running process's environment and the password database's entry of its user.
user_environment process_environment();

/// The home folder: $HOME when it is set to an absolute path, else the password database's
/// (an absolute one too); nothing when neither gives one.
std::optional<std::filesystem::path> home_folder(const user_environment& env);

/// The game's per-user folders, worked out but not made.
struct user_folders {
    std::filesystem::path data;  ///< the settings, replays and sound files
    std::filesystem::path state; ///< the run history
    std::filesystem::path old;   ///< where earlier versions kept everything: data/gyre
};

/// The game's per-user folders; the failure says why there are none (no home folder and no
/// XDG variables to stand in for it).
result<user_folders> find_user_folders(const user_environment& env);

/// The game's cache folder, $XDG_CACHE_HOME/gyre (~/.cache/gyre): what can be made again,
/// kept to start faster; nothing when there is no home folder and no variable.
std::optional<std::filesystem::path> cache_folder(const user_environment& env);

/// Makes a folder and each missing one above it, open to the user alone as the XDG folders
/// are; the failure says which could not be made and why.
result<void> make_private_folder(const std::filesystem::path& folder);

/// The pictures folder: $XDG_PICTURES_DIR when it is set to an absolute path, else the one
/// user-dirs.dirs in $XDG_CONFIG_HOME (~/.config) names; nothing when neither names one, or
/// when it names the home folder itself (the desktop's way of saying there is none).
std::optional<std::filesystem::path> pictures_folder(const user_environment& env);

/// The pictures folder's entry of a user-dirs.dirs text, with $HOME standing for `home`;
/// nothing when the text has none.
std::optional<std::filesystem::path> pictures_in_user_dirs(const std::string& text,
                                                           const std::filesystem::path& home);

} // namespace gyre
