// The player's folders worked out from the environment and the password database.
#include "settings/user_folders.h"
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

// An environment of these variables, and a password database giving `password` (nothing:
// the database has no home for the user).
user_environment environment(std::map<std::string, std::string> vars,
                             std::optional<std::string> password = std::nullopt) {
    // Builds the two lookups that the folder functions use in place of the real process, so no
    // test depends on the machine's own variables.
    user_environment env;
    // The map is captured by value because the returned object outlives this function's
    // parameters.
    env.variable = [vars](const char* name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        // A variable set to nothing comes back as an empty string, not as unset, so the callers
        // have to treat both cases themselves. The rows with empty XDG variables and an empty HOME
        // rely on this.
        return it->second;
    };
    env.password_home = [password] { return password; };
    return env;
}

TEST(user_folders, data_and_state_follow_the_xdg_variables_then_the_home_folder) {
    struct row {
        const char* what;
        std::map<std::string, std::string> vars;
        std::optional<std::string> password;
        // The two stand or fall together. With XDG_DATA_HOME alone and no home, state has nowhere
        // to go, so the whole lookup fails even though data could be placed.
        std::optional<std::string> data, state; // nothing: no folders at all
    };
    // Each row changes one step of the fallback: an absolute XDG variable first, then an absolute
    // HOME, then an absolute home from the password database. With HOME=/h and
    // XDG_DATA_HOME=x/data the relative value is dropped and data becomes /h/.local/share/gyre.
    const row rows[] = {
        {"the home folder's defaults",
         {{"HOME", "/h"}},
         "/pw",
         "/h/.local/share/gyre",
         "/h/.local/state/gyre"},
        {"the XDG variables",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_STATE_HOME", "/x/state"}},
         std::nullopt,
         "/x/data/gyre",
         "/x/state/gyre"},
        {"relative XDG variables are ignored",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "x/data"}, {"XDG_STATE_HOME", "x/state"}},
         std::nullopt,
         "/h/.local/share/gyre",
         "/h/.local/state/gyre"},
        {"empty XDG variables are ignored",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""}},
         std::nullopt,
         "/h/.local/share/gyre",
         "/h/.local/state/gyre"},
        {"HOME unset: the password database's home",
         {},
         "/pw",
         "/pw/.local/share/gyre",
         "/pw/.local/state/gyre"},
        {"HOME empty: the password database's home",
         {{"HOME", ""}},
         "/pw",
         "/pw/.local/share/gyre",
         "/pw/.local/state/gyre"},
        {"HOME relative: the password database's home",
         {{"HOME", "h"}},
         "/pw",
         "/pw/.local/share/gyre",
         "/pw/.local/state/gyre"},
        {"no home anywhere", {}, std::nullopt, std::nullopt, std::nullopt},
        {"a relative home in the database is none", {}, "pw", std::nullopt, std::nullopt},
        {"no home, but both XDG variables",
         {{"XDG_DATA_HOME", "/x/data"}, {"XDG_STATE_HOME", "/x/state"}},
         std::nullopt,
         "/x/data/gyre",
         "/x/state/gyre"},
        {"no home and only one XDG variable",
         {{"XDG_DATA_HOME", "/x/data"}},
         std::nullopt,
         std::nullopt,
         std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto found = find_user_folders(environment(r.vars, r.password));
        // Must stop the row on a mismatch, because the lines below read either the error or the
        // folders, and the wrong one would not be there.
        ASSERT_EQ(static_cast<bool>(found), r.data.has_value());
        if (!found) {
            EXPECT_NE(found.error().find("no home folder"), std::string::npos) << found.error();
            continue;
        }
        EXPECT_EQ(found->data, fs::path(*r.data));
        EXPECT_EQ(found->state, fs::path(*r.state));
        // With HOME=/h this is /h/.local/share/gyre/gyre, one level below the data folder.
        EXPECT_EQ(found->old, fs::path(*r.data) / "gyre") << "SDL's doubled folder";
    }
}

TEST(user_folders, the_cache_follows_its_xdg_variable_then_the_home_folder) {
    struct row {
        const char* what;
        std::map<std::string, std::string> vars;
        std::optional<std::string> password;
        // Unlike data and state, the cache needs only its own variable or a home, so
        // XDG_CACHE_HOME alone is enough. Failure is an empty result with no message.
        std::optional<fs::path> cache;
    };
    const row rows[] = {
        {"the home folder's default", {{"HOME", "/h"}}, "/pw", fs::path("/h/.cache/gyre")},
        {"the variable", {{"HOME", "/h"}, {"XDG_CACHE_HOME", "/c"}}, "/pw", fs::path("/c/gyre")},
        {"a relative variable is ignored",
         {{"HOME", "/h"}, {"XDG_CACHE_HOME", "c"}},
         "/pw",
         fs::path("/h/.cache/gyre")},
        {"no HOME: the password database's home", {}, "/pw", fs::path("/pw/.cache/gyre")},
        {"no home, but the variable",
         {{"XDG_CACHE_HOME", "/c"}},
         std::nullopt,
         fs::path("/c/gyre")},
        {"no home anywhere", {}, std::nullopt, std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Compares the optionals whole, so the row without any home passes only if no path is
        // returned.
        EXPECT_EQ(cache_folder(environment(r.vars, r.password)), r.cache);
    }
}

TEST(user_folders, the_running_process_finds_its_home_in_the_password_database) {
    // Whatever HOME says, the database has an entry for the user running the tests.
    const auto home = process_environment().password_home();
    // Stops here when there is no entry, since the next line dereferences it.
    ASSERT_TRUE(home.has_value());
    // The environment has no HOME, so home_folder has to fall back to the database. A relative
    // entry would be refused, which makes this also a check that the real one is absolute.
    EXPECT_EQ(home_folder(environment({}, home)), fs::path(*home));
}

TEST(user_folders, the_pictures_folder_is_the_variable_then_user_dirs_then_none) {
    // Real files are needed because pictures_folder reads user-dirs.dirs from disk. The process id
    // in the name keeps test runs going on at the same time apart.
    const fs::path home =
        fs::temp_directory_path() / ("gyre-pictures-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left.
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    fs::create_directories(home / "elsewhere");
    struct row {
        const char* what;
        std::map<std::string, std::string> vars;
        const char* user_dirs;    // the file in ~/.config, or nullptr for none
        // Written only for the row that points XDG_CONFIG_HOME here. That row has a different
        // entry in ~/.config as well, which must be passed over.
        const char* in_elsewhere; // the file in $XDG_CONFIG_HOME=home/elsewhere
        std::optional<fs::path> pictures;
    };
    const std::string h = home.string();
    // The row with $HOME//srv guards a trap in std::filesystem: joining a path with an absolute
    // right-hand side discards the left, so joining the home with "/srv" would give /srv outside
    // it. In the escaped row the file holds backslashes before the inner quotes, and these must
    // vanish from the path.
    const row rows[] = {
        {"the variable",
         {{"XDG_PICTURES_DIR", "/p/pics"}},
         "XDG_PICTURES_DIR=\"/q\"\n",
         nullptr,
         fs::path("/p/pics")},
        {"a relative variable is ignored",
         {{"XDG_PICTURES_DIR", "pics"}},
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         nullptr,
         home / "Bilder"},
        {"user-dirs.dirs under the home",
         {},
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         nullptr,
         home / "Bilder"},
        {"an absolute entry",
         {},
         "XDG_PICTURES_DIR=\"/srv/pictures\"\n",
         nullptr,
         fs::path("/srv/pictures")},
        {"escaped characters",
         {},
         "XDG_PICTURES_DIR=\"$HOME/My \\\"Shots\\\"\"\n",
         nullptr,
         home / "My \"Shots\""},
        {"slashes after $HOME stay beneath it",
         {},
         "XDG_PICTURES_DIR=\"$HOME//srv\"\n",
         nullptr,
         home / "srv"},
        {"the last entry counts",
         {},
         "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n",
         nullptr,
         fs::path("/b")},
        {"the home itself means none", {}, "XDG_PICTURES_DIR=\"$HOME/\"\n", nullptr, std::nullopt},
        {"no file and no variable", {}, nullptr, nullptr, std::nullopt},
        {"unquoted entries are not the file's form",
         {},
         "XDG_PICTURES_DIR=$HOME/Bilder\n",
         nullptr,
         std::nullopt},
        {"XDG_CONFIG_HOME's file",
         {{"XDG_CONFIG_HOME", h + "/elsewhere"}},
         "XDG_PICTURES_DIR=\"/not/this\"\n",
         "XDG_PICTURES_DIR=\"$HOME/Shots\"\n",
         home / "Shots"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A nullptr means no file in that place, so what the previous row wrote has to go first or
        // it would answer for this one.
        fs::remove(home / ".config" / "user-dirs.dirs");
        fs::remove(home / "elsewhere" / "user-dirs.dirs");
        // The temporary stream is closed when the statement ends, so the text is on disk before
        // the lookup reads it.
        if (r.user_dirs) std::ofstream(home / ".config" / "user-dirs.dirs") << r.user_dirs;
        if (r.in_elsewhere) std::ofstream(home / "elsewhere" / "user-dirs.dirs") << r.in_elsewhere;
        auto vars = r.vars;
        // Set after copying the row, so $HOME in the files expands to this test's folder in every
        // case.
        vars["HOME"] = h;
        EXPECT_EQ(pictures_folder(environment(vars)), r.pictures);
    }
    fs::remove_all(home);
}

TEST(user_folders, a_made_folder_is_the_users_alone_and_a_file_in_the_way_is_said) {
    const fs::path root =
        fs::temp_directory_path() / ("gyre-private-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Neither "share" nor the root above it exists yet, so the call has to make the parents as
    // well as the last folder.
    const fs::path folder = root / "share" / "gyre";
    ASSERT_TRUE(make_private_folder(folder));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits. 0700 gives the owner full access and leaves nothing for
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(make_private_folder(folder)) << "an existing folder is fine";
    std::ofstream(root / "a_file") << "x";
    // The parent is an ordinary file, so the system refuses with "Not a directory".
    const auto blocked = make_private_folder(root / "a_file" / "gyre");
    ASSERT_FALSE(blocked);
    // The message names the folder that was asked for, not the file blocking it, and ends with the
    // system's own wording for the error.
    EXPECT_EQ(blocked.error(),
              "cannot make " + (root / "a_file" / "gyre").string() + ": Not a directory");
    fs::remove_all(root);
}

} // namespace
} // namespace gyre
