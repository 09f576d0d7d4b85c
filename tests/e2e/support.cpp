/*
 * Runs the game as a child process for the tests and handles the files they hand it and read back.
 * The runners for the game each build a shell command line around program() and end in
 * run_command, which drains the pipe before it collects the exit status. Environment variables are
 * looked up at each call, so they decide which binary runs and whether it counts as sanitized.
 */
#include "e2e/support.h"
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace gyre::testing {

namespace {

// An unset variable and an empty one both come back as "", so callers need only test for empty.
std::string from_environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string program() {
    // Asked first, so that it wins over GYRE_E2E_PROGRAM when both are set; under_sanitizers()
    // looks at this variable alone and would otherwise disagree with the binary that runs.
    if (const auto sanitized = from_environment("GYRE_E2E_SANITIZED_PROGRAM"); !sanitized.empty())
        return sanitized;
    if (const auto other = from_environment("GYRE_E2E_PROGRAM"); !other.empty()) return other;
    return GYRE_BINARY;
}

bool under_sanitizers() {
    return !from_environment("GYRE_E2E_SANITIZED_PROGRAM").empty();
}

run_result run_gyre(const std::string& args, const std::string& env) {
    // Window runs are checked for leaks too: the graphics driver's own allocations are kept
    // out by the program's suppressions (src/app/sanitizer_options.cpp).
    return run_command(env + " " + program() + " " + args);
}

bool have_xvfb() {
    return std::system("command -v xvfb-run > /dev/null") == 0;
}

run_result run_in_window(const std::string& args, const std::string& env, const std::string& screen,
                         const std::string& cwd) {
    // The -a lets xvfb-run look for a free display number, so that tests can run side by side.
    const std::string with =
        env + " SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " + screen + "'";
    const auto once = [&] {
        if (cwd.empty()) return run_gyre(args, with);
        // As run_gyre has it for a window: the graphics driver's allocations are no leak.
        const std::string leaks =
            under_sanitizers() ? "env ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" " : "";
        // The cd comes first, so a relative program path is looked up from cwd. When leaks is not
        // empty it begins with the env command, which takes the assignments after it as its own.
        return run_command("cd " + cwd + " && " + leaks + with + " " + program() + " " + args);
    };
    auto out = once();
    if (out.status != 0 && out.output.find("Xvfb failed to start") != std::string::npos)
        out = once();
    return out;
}

run_result run_gyre_limited(const std::string& limits, const std::string& args) {
    // The inner shell gets the program as $0 and the arguments as $@. With exec the game takes
    // that shell's place, keeping its limits and handing back its own status. The single quotes
    // mean that limits may hold none itself.
    return run_command("sh -c '" + limits + "; exec \"$0\" \"$@\"' " + program() + " " + args);
}

run_result run_command(const std::string& command) {
    // The redirection belongs to the last command of the line; earlier ones in a pipeline keep the
    // test's own standard error.
    const std::string cmd = command + " 2>&1";
    run_result r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int raw = ::pclose(p);
    // A shell ended by a signal has no exit status and gives -1, as a failed popen does. A shell
    // that outlives a killed command reports 128 plus the signal instead, such as 137 for signal
    // 9.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

namespace {

// The folders a test process made, removed when it exits (a run of the suite makes thousands,
// each with traces and pictures in it); GYRE_KEEP_TEST_FILES keeps them to look at.
class made_folders {
  public:
    void add(const std::filesystem::path& p) { folders_.push_back(p); }
    ~made_folders() {
        if (std::getenv("GYRE_KEEP_TEST_FILES")) return;
        // With an error code remove_all does not throw for a folder it cannot remove; an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        for (const auto& p : folders_) std::filesystem::remove_all(p, ec);
    }

  private:
    std::vector<std::filesystem::path> folders_;
};

} // namespace

std::filesystem::path temp_dir(const std::string& name) {
    // Made at the first call and destroyed at normal exit, so the folders outlast the tests that
    // use them.
    static made_folders made;
    // The process id keeps test processes running at once apart. Within one process the same name
    // gives the same path, emptied again.
    const auto p = std::filesystem::temp_directory_path() /
                   ("gyre-e2e-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    made.add(p);
    return p;
}

void write_file(const std::filesystem::path& p, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // program is started on it.
    std::ofstream(p) << text;
}

std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<json> read_trace(const std::filesystem::path& p) {
    std::vector<json> out;
    std::ifstream in(p);
    // A missing file gives an empty list, while a line cut short makes the parser throw.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

} // namespace gyre::testing
