#pragma once
// Running the real program from tests: its exit status, output and trace.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gyre::testing {

/// A trace line, parsed.
using json = nlohmann::json;

/// What a run of the program gave.
struct run_result {
    int status = -1;    ///< exit status
    std::string output; ///< standard output and error together
};

/// The program under test: the build's own, the one built with sanitizers that
/// GYRE_E2E_SANITIZED_PROGRAM names, or another one that GYRE_E2E_PROGRAM names.
std::string program();

/// Whether the program under test was built with sanitizers, which take their memory in ways
/// that limits on a process's address space break.
bool under_sanitizers();

/// Runs the game binary with these arguments (quoted by the caller where needed), after
/// `env` (variables, or a command such as xvfb-run that runs the program).
run_result run_gyre(const std::string& args, const std::string& env = "");

/// Whether xvfb-run is installed, for the tests of a real window.
bool have_xvfb();

/// Runs the game in a window under Xvfb on a screen of `screen` (WxHxD), after `env`
/// (variables, or a command such as env that runs the program), from the folder `cwd` (the
/// test's own when empty), with SDL's silent audio driver; once more when two Xvfb servers
/// started at once raced for one display, which is the test machine's doing, not the game's.
run_result run_in_window(const std::string& args, const std::string& env = "",
                         const std::string& screen = "1280x800x24", const std::string& cwd = "");

/// Runs the game binary from a shell that first runs `limits` (for example "ulimit -f 16").
run_result run_gyre_limited(const std::string& limits, const std::string& args);

/// Runs a shell command line, standard error together with standard output.
run_result run_command(const std::string& command);

/// A fresh empty folder for one test.
std::filesystem::path temp_dir(const std::string& name);

/// Writes a text file.
void write_file(const std::filesystem::path& p, const std::string& text);

/// Reads a whole text file.
std::string read_file(const std::filesystem::path& p);

/// The trace lines of a file, parsed.
std::vector<json> read_trace(const std::filesystem::path& p);

} // namespace gyre::testing
