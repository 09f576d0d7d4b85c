/*
 * Reads the include lines of a source tree and checks the structure they imply. The lines are
 * collected once by `include_lines`, then `folders` resolves each target and reduces the result to
 * a graph of top-level folders, every edge carrying an include line that causes it. Cycles and
 * breaches of the documented layer order are looked for in that graph, while the search for SDL
 * goes back to the single files. Findings come back as text or paths, and an empty result means
 * nothing was found.
 */
#include "source/include_graph.h"
#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace gyre::source {

namespace fs = std::filesystem;

std::vector<include_line> include_lines(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path().lexically_relative(root).generic_string());
    }
    // Directory order is the file system's: sorted, the first line behind an edge is
    // the same on every machine.
    std::sort(files.begin(), files.end());
    // Takes both quoted and angle-bracket includes and captures the bare target. A line commented
    // out with two slashes does not match, since only blanks may come before the hash.
    static const std::regex include_re(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<include_line> out;
    for (const std::string& file : files) {
        std::ifstream in(root / file);
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, include_re)) out.push_back({file, n, m[1].str()});
        }
    }
    return out;
}

// Tries the root first, then the including file's own folder. Normalising removes any "..", so
// "sound/../core/a.h" counts as core. The result is empty when neither place has the file, as with
// system headers.
std::string resolve(const fs::path& root, const include_line& l) {
    for (const fs::path& from : {root, root / fs::path(l.file).parent_path()}) {
        const fs::path p = (from / l.target).lexically_normal();
        if (fs::is_regular_file(p)) return p.lexically_relative(root).generic_string();
    }
    return {};
}

// Gives "sound" for "sound/parts/x.h" and an empty string for "main.cpp" or an unresolved, empty
// path. Callers read empty as no folder.
std::string folder_of(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

folder_graph folders(const fs::path& root, const std::vector<include_line>& lines) {
    folder_graph g;
    for (const include_line& l : lines) {
        const std::string from = folder_of(l.file);
        if (from.empty()) continue;
        // Creates the node even when no edge follows.
        auto& edges = g[from];
        const std::string to = folder_of(resolve(root, l));
        // emplace leaves an existing edge alone, so the first line in sorted file order stands for
        // it.
        if (!to.empty() && to != from) edges.emplace(to, l);
    }
    // Folders whose files include nothing are nodes too.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_directory()) g[entry.path().filename().string()];
    return g;
}

// Depth-first search. An open folder is on the current path; a done one has been searched fully
// without finding a cycle, so it is never entered again.
std::vector<std::string> find_cycle(const folder_graph& g) {
    enum class mark { none, open, done };
    std::map<std::string, mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& f) {
        marks[f] = mark::open;
        path.push_back(f);
        if (const auto it = g.find(f); it != g.end()) {
            for (const auto& [to, line] : it->second) {
                if (marks[to] == mark::open) {
                    // Drops the way in and keeps the circle: with a, b, c on the path and c
                    // including b, the result is b, c, b.
                    cycle.assign(std::find(path.begin(), path.end(), to), path.end());
                    cycle.push_back(to);
                    return true;
                }
                if (marks[to] == mark::none && visit(to)) return true;
            }
        }
        path.pop_back();
        marks[f] = mark::done;
        return false;
    };
    for (const auto& [f, edges] : g)
        if (marks[f] == mark::none && visit(f)) return cycle;
    return {};
}

// Expects a cycle from `find_cycle`, whose last name repeats the first; `at` throws if two
// neighbours have no edge. The result reads like "a -> b -> a (a/x.h:3 includes b/y.h; b/y.h:5
// includes a/x.h)".
std::string describe_cycle(const folder_graph& g, const std::vector<std::string>& cycle) {
    std::string names, lines;
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        names += (i ? " -> " : "") + cycle[i];
        if (i + 1 == cycle.size()) break;
        const include_line& l = g.at(cycle[i]).at(cycle[i + 1]);
        lines += (i ? "; " : "") + l.file + ":" + std::to_string(l.line) + " includes " + l.target;
    }
    return names + " (" + lines + ")";
}

// Reads the first fenced block under "## Layout" and keeps the order of its src/ lines, which
// `layer_breaches` takes as lowest layer first. Deeper headings such as "### " do not end the
// section.
std::vector<std::string> documented_layers(const std::string& markdown) {
    std::istringstream in(markdown);
    std::vector<std::string> layers;
    bool section = false, block = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) {
            if (section) break;
            section = line == "## Layout";
            continue;
        }
        if (!section) continue;
        if (line.rfind("```", 0) == 0) {
            if (block) break;
            block = true;
            continue;
        }
        if (!block || line.rfind("src/", 0) != 0) continue;
        // The search starts after "src/", so "src/core/ text" gives "core"; with no separator the
        // rest of the line is taken.
        const std::size_t end = line.find_first_of("/ \t", 4);
        layers.push_back(line.substr(4, end == std::string::npos ? end : end - 4));
    }
    return layers;
}

std::vector<std::string> layer_breaches(const folder_graph& g,
                                        const std::vector<std::string>& layers) {
    // A folder missing from the list gets the index layers.size(), which is `none` below.
    const auto layer_of = [&](const std::string& folder) {
        return std::find(layers.begin(), layers.end(), folder) - layers.begin();
    };
    const auto none = static_cast<std::ptrdiff_t>(layers.size());
    std::vector<std::string> out;
    for (const auto& [from, edges] : g) {
        const auto own = layer_of(from);
        if (own == none) {
            out.push_back(from + " is in no layer");
            continue;
        }
        for (const auto& [to, l] : edges) {
            const auto theirs = layer_of(to);
            // Only a strictly lower layer may be included: with core, sound, app, sound may
            // include core, but core including sound is reported.
            if (theirs != none && theirs < own) continue;
            out.push_back(from + " includes " + to +
                          (theirs == none ? ", in no layer" : " above it") + " (" + l.file + ":" +
                          std::to_string(l.line) + " includes " + l.target + ")");
        }
    }
    return out;
}

bool names_sdl(const std::string& target) {
    const std::string name = fs::path(target).filename().string();
    return target.rfind("SDL2/", 0) == 0 || name.rfind("SDL", 0) == 0;
}

std::vector<std::vector<std::string>> sdl_reach(const fs::path& root,
                                                const std::vector<include_line>& lines,
                                                const std::set<std::string>& allowed) {
    std::map<std::string, std::vector<const include_line*>> by_file;
    for (const include_line& l : lines) by_file[l.file].push_back(&l);
    // The chain from a file to an SDL header, empty when it reaches none; a file already
    // on the way is not entered again, so include circles end.
    std::function<std::vector<std::string>(const std::string&, std::set<std::string>&)> chain =
        [&](const std::string& file, std::set<std::string>& seen) -> std::vector<std::string> {
        if (!seen.insert(file).second) return {};
        // Indexing may add an empty entry for a file without includes while the loop below walks
        // `by_file`. That works because inserting into a std::map leaves its iterators and
        // references valid.
        for (const include_line* l : by_file[file]) {
            // Tested before resolving, because a header outside the root resolves to nothing and
            // would be skipped.
            if (names_sdl(l->target)) return {file, "<" + l->target + ">"};
            const std::string next = resolve(root, *l);
            if (next.empty()) continue;
            if (auto rest = chain(next, seen); !rest.empty()) {
                rest.insert(rest.begin(), file);
                return rest;
            }
        }
        return {};
    };
    std::vector<std::vector<std::string>> out;
    for (const auto& [file, includes] : by_file) {
        // Exempts a file only as a starting point: a chain from another folder that passes through
        // an allowed one is still reported.
        if (allowed.count(folder_of(file))) continue;
        std::set<std::string> seen;
        if (auto c = chain(file, seen); !c.empty()) out.push_back(c);
    }
    return out;
}

} // namespace gyre::source
