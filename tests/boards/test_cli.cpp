// gyre-boards' command line: --help and the manual page name the same options, and mistakes
// and a database that cannot be reached end with one line and their status.
#include "boards/kit/service.h"
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace gyre::boards::kit {
namespace {

// Standard output and standard error land together in out, and status keeps -1 unless the command
// ended by exiting.
struct ran {
    int status = -1;
    std::string out;
};

// The arguments are pasted into a shell line unquoted, so spaces split them into options and a
// shell character in them would act as one.
ran run(const std::string& args) {
    temp_folder f;
    const std::string out = (f.path() / "out").string();
    const int status = std::system((boards_program() + " " + args + " >" + out + " 2>&1").c_str());
    std::ifstream in(out);
    std::ostringstream s;
    s << in.rdbuf();
    // system() returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2. An end by signal gives -1, which no row expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

// Collects the first capture group of each match, so the pattern must have one. The set drops
// repeats and order, which lets two differently arranged texts be compared.
std::set<std::string> options_in(const std::string& text, const std::regex& option) {
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

TEST(boards_command_line, help_and_the_manual_page_name_the_same_options) {
    const ran help = run("--help");
    EXPECT_EQ(help.status, 0);
    std::ifstream page(GYRE_BOARDS_MANUAL);
    std::ostringstream text;
    text << page.rdbuf();
    const auto in_help = options_in(help.out, std::regex("(--[a-z-]+)"));
    // The manual source writes a hyphen as backslash and hyphen. An option web-root is thus
    // captured as web\-root, and the loop below strips the backslash and puts the two leading
    // hyphens back.
    auto in_page = options_in(text.str(), std::regex("\\\\-\\\\-([a-z\\\\-]+)"));
    std::set<std::string> page_options;
    for (std::string o : in_page) {
        o = std::regex_replace(o, std::regex("\\\\-"), "-");
        page_options.insert("--" + o);
    }
    EXPECT_EQ(in_help, page_options);
    // Two empty sets would be equal too; this proves that the pattern found something.
    EXPECT_NE(in_help.count("--db"), 0u);
    EXPECT_EQ(run("--version").out, "gyre-boards " GYRE_BOARDS_VERSION "\n");
}

TEST(boards_command_line, mistakes_and_an_unreachable_database_say_why) {
    struct row {
        const char* what;
        std::string args;
        int status;
        std::string says;
    };
    // Status 2 stands for a command line that is wrong in itself, 1 for a well-formed one that
    // fails when acted on. /proc serves as a folder that exists, takes no new files and has no
    // index.html.
    const row rows[] = {
        {"no database", "", 2, "--db"},
        {"a database of no kind", "--db mysql://x", 2, "--db takes sqlite:PATH"},
        {"a bad address", "--db sqlite:/tmp/x.db --listen nowhere", 2, "HOST:PORT"},
        {"an unknown option", "--db sqlite:/tmp/x.db --fast", 2, "--fast"},
        {"PostgreSQL not there", "--db postgresql://gyre@127.0.0.1:1/none", 1,
         "gyre-boards: PostgreSQL: cannot connect"},
        {"a file that cannot be made", "--db sqlite:/proc/none/x.db", 1,
         "gyre-boards: SQLite: cannot open"},
        {"an unknown admin command", "admin --db sqlite:/tmp/x.db shrink", 2,
         "A subcommand is required"},
        {"a web root that is no folder",
         "--db sqlite:/tmp/x.db --listen 127.0.0.1:0 --web-root /proc/none", 1,
         "gyre-boards: --web-root /proc/none is not a folder"},
        {"a web root without the page",
         "--db sqlite:/tmp/x.db --listen 127.0.0.1:0 --web-root /proc", 1,
         "gyre-boards: --web-root /proc holds no index.html"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const ran got = run(r.args);
        EXPECT_EQ(got.status, r.status) << got.out;
        EXPECT_NE(got.out.find(r.says), std::string::npos) << got.out;
    }
}

} // namespace
} // namespace gyre::boards::kit
