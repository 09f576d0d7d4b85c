#pragma once
// The include lines of a source tree, the graph of its folders that they make, and where
// that graph runs in a circle, breaks the documented layer order, or a file reaches SDL from
// outside the folders allowed to.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gyre::source {

/// One #include line of a file under the root.
struct include_line {
    std::string file;   ///< the including file, relative to the root
    int line = 0;       ///< its line number, from 1
    std::string target; ///< what it includes, as written between the quotes or brackets
};

/// Every #include line of the .h and .cpp files under root, by file path and line.
std::vector<include_line> include_lines(const std::filesystem::path& root);

/// The file under root that an include line names, relative to root: looked up from the
/// root, then from the including file's folder; empty when it names no file of the tree.
std::string resolve(const std::filesystem::path& root, const include_line& l);

/// The top folder of a path relative to the root ("core" for "core/world.h").
std::string folder_of(const std::string& path);

/// From each folder to every other folder it includes, with the first line that does.
using folder_graph = std::map<std::string, std::map<std::string, include_line>>;

/// The folder graph of the tree's include lines; every folder with a source file is a key.
folder_graph folders(const std::filesystem::path& root, const std::vector<include_line>& lines);

/// A circle of folders, its first folder again at the end, or empty when there is none.
std::vector<std::string> find_cycle(const folder_graph& g);

/// A circle written out with the include line behind each of its steps.
std::string describe_cycle(const folder_graph& g, const std::vector<std::string>& cycle);

/// The folders of src/ in their layers, the lowest first, as the layout section of a
/// CONTRIBUTING.md lists them: the names of the lines of the code block under "## Layout"
/// that start with "src/".
std::vector<std::string> documented_layers(const std::string& markdown);

/// Each include of a folder at or above its own in the layers (listed lowest first), as
/// "FROM includes TO above it (FILE:LINE includes TARGET)", and each folder of the graph the
/// layers do not list, as "FROM is in no layer".
std::vector<std::string> layer_breaches(const folder_graph& g,
                                        const std::vector<std::string>& layers);

/// Whether an include names an SDL header (SDL.h, SDL_mixer.h, SDL2/SDL.h and the like).
bool names_sdl(const std::string& target);

/// For every file outside the allowed folders that reaches SDL, directly or through files
/// of the tree it includes: the chain from it to the SDL header.
std::vector<std::vector<std::string>> sdl_reach(const std::filesystem::path& root,
                                                const std::vector<include_line>& lines,
                                                const std::set<std::string>& allowed);

} // namespace gyre::source
