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

/// Runs the game binary with these arguments (quoted by the caller where needed).
run_result run_gyre(const std::string& args, const std::string& env = "");

/// A fresh empty folder for one test.
std::filesystem::path temp_dir(const std::string& name);

/// Writes a text file.
void write_file(const std::filesystem::path& p, const std::string& text);

/// Reads a whole text file.
std::string read_file(const std::filesystem::path& p);

/// The trace lines of a file, parsed.
std::vector<json> read_trace(const std::filesystem::path& p);

} // namespace gyre::testing
