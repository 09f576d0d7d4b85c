// The folders of src/ include each other in layers, never in a circle, only downwards in
// the order CONTRIBUTING.md lists them, and SDL is reached only from the platform and the
// program's entry; first the check itself on small trees, then the real one.
#include "source/include_graph.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <unistd.h>

namespace gyre::source {
namespace {

namespace fs = std::filesystem;

// A source tree of a few files in a fresh folder, removed afterwards.
class tree {
  public:
    // Keys are paths relative to the root and values are whole file texts. The map is sorted by
    // path, so the order in which a case lists its files has no effect on the tree.
    explicit tree(const std::map<std::string, std::string>& files) {
        // mkdtemp needs a template ending in six X and writes the chosen name over them in place,
        // hence a mutable string passed by data(). The unique name keeps test processes running at
        // the same time out of each other's trees.
        std::string name = (fs::temp_directory_path() / "gyre_include_graph_XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("no temporary folder");
        root_ = name;
        for (const auto& [path, text] : files) {
            // An ofstream creates no folders, so the parent must exist first; a folder already
            // made for an earlier file is no error.
            fs::create_directories((root_ / path).parent_path());
            // The stream is a temporary, closed at the end of the statement, so the text is on
            // disk before the check reads the tree.
            std::ofstream(root_ / path) << text;
        }
    }
    ~tree() { fs::remove_all(root_); }
    // A copy would hold the same path, and whichever object died first would remove the folder
    // under the other.
    tree(const tree&) = delete;
    tree& operator=(const tree&) = delete;
    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

// The separator goes in front of each element but the first, so {"a", "b", "a"} with " -> " gives
// "a -> b -> a". An empty list gives an empty string, which is how the circle cases below write
// "none".
std::string joined(const std::vector<std::string>& v, const char* between) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? between : "") + v[i];
    return out;
}

// The circles are between folders, not files: in the three-folder case no file includes itself
// through others, yet a, b and c form a ring. The exact text also fixes where a circle starts, so
// "b -> a -> b" would fail where "a -> b -> a" is expected.
TEST(include_graph, finds_the_circles_that_include_lines_make_and_no_others) {
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::string cycle; // the circle found, empty for none
    } cases[] = {
        {"layers",
         {{"a/x.h", "#include \"b/y.h\"\n"},
          {"b/y.h", "#include \"c/z.h\"\n"},
          {"c/z.h", "#include <vector>\n"}},
         ""},
        {"two folders",
         {{"a/x.cpp", "#include \"b/y.h\"\n"},
          {"b/y.cpp", "#include \"a/x.h\"\n"},
          {"a/x.h", ""},
          {"b/y.h", ""}},
         "a -> b -> a"},
        {"three folders through different files",
         {{"a/x.cpp", "#include \"b/y.h\"\n"},
          {"b/w.cpp", "#include \"c/z.h\"\n"},
          {"c/z.cpp", "#include \"a/x.h\"\n"},
          {"a/x.h", ""},
          {"b/y.h", ""},
          {"c/z.h", ""}},
         "a -> b -> c -> a"},
        {"within a folder, by path and beside the file",
         {{"a/x.cpp", "#include \"a/x.h\"\n#include \"y.h\"\n"},
          {"a/x.h", "#include \"y.h\"\n"},
          {"a/y.h", "#include \"a/x.h\"\n"}},
         ""},
        {"spaced directives count",
         {{"a/x.h", "  #  include \"b/y.h\"\n"}, {"b/y.h", "#include\"a/x.h\"\n"}},
         "a -> b -> a"},
        {"comments and names of no file do not",
         {{"a/x.h", "// #include \"b/y.h\"\n#include \"gtest/gtest.h\"\n"},
          {"b/y.h", "#include \"a/x.h\"\n"}},
         ""},
        {"a circle below an acyclic top",
         {{"app/m.cpp", "#include \"a/x.h\"\n"},
          {"a/x.h", "#include \"b/y.h\"\n"},
          {"b/y.h", "#include \"a/x.h\"\n"}},
         "a -> b -> a"},
    };
    for (const auto& c : cases) {
        // The tree must outlive the calls below, since its destructor deletes the files they read.
        const tree t(c.files);
        const folder_graph g = folders(t.root(), include_lines(t.root()));
        EXPECT_EQ(joined(find_cycle(g), " -> "), c.cycle) << c.what;
    }
}

TEST(include_graph, names_each_step_of_a_circle_by_its_include_line) {
    const tree t({{"a/x.cpp", "#include <map>\n#include \"b/y.h\"\n"},
                  {"b/y.h", "#pragma once\n\n#include \"a/x.h\"\n"},
                  {"a/x.h", ""}});
    const folder_graph g = folders(t.root(), include_lines(t.root()));
    EXPECT_EQ(describe_cycle(g, find_cycle(g)),
              "a -> b -> a (a/x.cpp:2 includes b/y.h; b/y.h:3 includes a/x.h)");
}

// Files in allowed folders start no chain but may stand inside one, as the platform headers do
// under title/t.cpp. In the circle case core/b.h includes core/a.h first, which only leads back,
// so its chain goes through core/c.h.
TEST(include_graph, finds_sdl_reached_from_outside_the_allowed_folders_through_any_chain) {
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::vector<std::string> chains; // each chain joined by " > "
    } cases[] = {
        {"the platform and the entry may",
         {{"platform/w.cpp", "#include <SDL.h>\n#include <SDL2/SDL_mixer.h>\n"},
          {"app/main.cpp", "#include \"SDL_ttf.h\"\n#include \"platform/w.h\"\n"},
          {"platform/w.h", "#include <SDL_image.h>\n"}},
         {}},
        {"directly",
         {{"core/x.cpp", "#include <vector>\n#include <SDL_mixer.h>\n"}},
         {"core/x.cpp > <SDL_mixer.h>"}},
        {"through a platform header",
         {{"title/t.cpp", "#include \"platform/handles.h\"\n"},
          {"platform/handles.h", "#include \"platform/inner.h\"\n"},
          {"platform/inner.h", "#include <SDL2/SDL.h>\n"}},
         {"title/t.cpp > platform/handles.h > platform/inner.h > <SDL2/SDL.h>"}},
        {"around an include circle",
         {{"core/a.h", "#include \"core/b.h\"\n"},
          {"core/b.h", "#include \"core/a.h\"\n#include \"core/c.h\"\n"},
          {"core/c.h", "#include <SDL.h>\n"}},
         {"core/a.h > core/b.h > core/c.h > <SDL.h>", "core/b.h > core/c.h > <SDL.h>",
          "core/c.h > <SDL.h>"}},
        {"names that only look alike do not",
         {{"core/x.h", "#include <sdl_like.h>\n#include \"core/SDLish/none.h\"\n"}},
         {}},
    };
    for (const auto& c : cases) {
        const tree t(c.files);
        std::vector<std::string> got;
        for (const auto& chain : sdl_reach(t.root(), include_lines(t.root()), {"platform", "app"}))
            got.push_back(joined(chain, " > "));
        // Whole lists are compared, so a missing chain, an extra one or another order fails.
        EXPECT_EQ(got, c.chains) << c.what;
    }
}

// Each line outside the expected three tests one way to be left out: before the heading, indented,
// not under src/, or in a code block of a later section. The result drops the "src/" prefix and
// the slash after menus.
TEST(include_graph, takes_the_layers_from_the_layout_section_alone) {
    const std::string markdown = "# Title\n\nsrc/early is prose, not a layer\n"
                                 "## Layout\n\nListed from the bottom up.\n\n```\n"
                                 "src/core          the engine\n"
                                 "                  src/wrapped is no line of its own\n"
                                 "src/menus/        the pages\n"
                                 "assets/art        artwork\n"
                                 "src/app           main()\n```\n\n"
                                 "## Later\n\n```\nsrc/other\n```\n";
    EXPECT_EQ(documented_layers(markdown), (std::vector<std::string>{"core", "menus", "app"}));
}

// Position in the list decides: sim at 1 may include core at 0 but not view at 2. An include
// within one folder, as from core/c.h to core/d.h, is no breach.
TEST(include_graph, finds_each_include_that_goes_up_the_layers_or_out_of_them) {
    const std::vector<std::string> layers{"core", "sim", "view", "app"};
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::vector<std::string> breaches;
    } cases[] = {
        {"downwards only",
         {{"app/m.cpp", "#include \"view/v.h\"\n#include \"core/c.h\"\n"},
          {"view/v.h", "#include \"sim/s.h\"\n"},
          {"sim/s.h", "#include \"core/c.h\"\n"},
          {"core/c.h", "#include \"core/d.h\"\n"},
          {"core/d.h", ""}},
         {}},
        {"a planted include of a higher folder, with no circle",
         {{"sim/s.cpp", "#include <vector>\n#include \"view/v.h\"\n"},
          {"view/v.h", ""},
          {"sim/s.h", ""}},
         {"sim includes view above it (sim/s.cpp:2 includes view/v.h)"}},
        {"the engine reaching the top",
         {{"core/c.cpp", "#include \"app/m.h\"\n"}, {"app/m.h", ""}},
         {"core includes app above it (core/c.cpp:1 includes app/m.h)"}},
        {"a folder the layers do not list, and an include of it",
         {{"sim/s.cpp", "#include \"extra/e.h\"\n"}, {"extra/e.h", ""}},
         {"extra is in no layer",
          "sim includes extra, in no layer (sim/s.cpp:1 includes extra/e.h)"}},
    };
    for (const auto& c : cases) {
        const tree t(c.files);
        EXPECT_EQ(layer_breaches(folders(t.root(), include_lines(t.root())), layers), c.breaches)
            << c.what;
    }
}

// The path should have no trailing slash: parent_path() of "x/src/" is "x/src", and
// CONTRIBUTING.md would then be looked for inside the source folder.
const fs::path sources = GYRE_SOURCE_DIR;

TEST(source_tree, the_folders_of_src_include_each_other_without_a_circle) {
    const folder_graph g = folders(sources, include_lines(sources));
    // A wrong root would pass every check below with nothing in it.
    ASSERT_TRUE(g.count("core") && g.count("platform") && g.count("app")) << sources;
    const auto cycle = find_cycle(g);
    // One line per folder with all it includes, shown by both failure messages below.
    std::string layout;
    for (const auto& [from, edges] : g) {
        std::vector<std::string> to;
        for (const auto& [name, line] : edges) to.push_back(name);
        layout += "\n  " + from + " -> " + joined(to, ", ");
    }
    // The streamed message is evaluated only on failure, so describe_cycle is not called here with
    // an empty circle.
    EXPECT_TRUE(cycle.empty()) << "folders include each other in a circle: "
                               << describe_cycle(g, cycle) << "\nthe folder graph:" << layout;
    // The engine stands on nothing of the game's.
    EXPECT_TRUE(g.at("core").empty()) << "core includes another folder:" << layout;
}

TEST(source_tree, each_folder_includes_only_the_folders_below_it_in_the_documented_layers) {
    std::ifstream in(sources.parent_path() / "CONTRIBUTING.md");
    ASSERT_TRUE(in) << "no CONTRIBUTING.md beside " << sources;
    // The empty braces make the end-of-stream iterator. Reading by raw characters keeps the line
    // breaks, which the search for headings and line starts depends on.
    const std::string markdown((std::istreambuf_iterator<char>(in)), {});
    const auto layers = documented_layers(markdown);
    // The layout lists every folder of the tree once, and no folder the tree does not hold.
    std::set<std::string> tree_folders;
    // Only the top level is walked, and files lying directly in the source folder are passed over.
    for (const auto& entry : fs::directory_iterator(sources))
        if (entry.is_directory()) tree_folders.insert(entry.path().filename().string());
    // Sets hide order and repeats, so two further checks follow: {"core", "sim", "core"} has 2
    // distinct names against 3 entries and fails the next one, while a wrong order shows up as
    // breaches.
    EXPECT_EQ(std::set<std::string>(layers.begin(), layers.end()), tree_folders)
        << "the layout section of CONTRIBUTING.md lists: " << joined(layers, ", ");
    EXPECT_EQ(std::set<std::string>(layers.begin(), layers.end()).size(), layers.size())
        << "a folder listed twice: " << joined(layers, ", ");
    const auto breaches = layer_breaches(folders(sources, include_lines(sources)), layers);
    EXPECT_EQ(breaches, std::vector<std::string>{}) << joined(breaches, "\n");
}

TEST(source_tree, only_the_platform_and_the_entry_reach_sdl) {
    const auto lines = include_lines(sources);
    std::vector<std::string> reached;
    for (const auto& chain : sdl_reach(sources, lines, {"platform", "app"}))
        reached.push_back(joined(chain, " > "));
    EXPECT_EQ(reached, std::vector<std::string>{}) << joined(reached, "\n");
    // The check sees SDL where it is included.
    bool platform_has_sdl = false;
    // Guards against an empty pass: with no include lines read, or no SDL name recognised, the
    // list of chains above would be empty too. Only direct includes in platform files count here.
    for (const include_line& l : lines)
        platform_has_sdl =
            platform_has_sdl || (folder_of(l.file) == "platform" && names_sdl(l.target));
    EXPECT_TRUE(platform_has_sdl);
}

} // namespace
} // namespace gyre::source
