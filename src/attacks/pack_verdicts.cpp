#include "attacks/pack_verdicts.h"
#include "core/atomic_file.h"
#include "core/files.h"
#include <system_error>

namespace gyre {

namespace {

// The verdicts file stays small: one line a pack ever checked.
constexpr std::size_t largest_verdicts = 1 << 20;

// One line of the file: `HASH passed` or `HASH failed REASON`.
struct verdict_line {
    std::string_view hash;
    std::string_view rest;
};

std::optional<verdict_line> split(std::string_view line) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos || space == 0) return std::nullopt;
    return verdict_line{line.substr(0, space), line.substr(space + 1)};
}

template <class each> void for_each_line(std::string_view text, each&& f) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        f(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// A reason on one line, so that it keeps to its own.
std::string one_line(std::string_view text) {
    std::string out(text.substr(0, text.find('\n')));
    for (char& c : out)
        if (c == '\r') c = ' ';
    return out;
}

} // namespace

std::filesystem::path packs_folder(const std::filesystem::path& data_dir) {
    return data_dir / "packs";
}

std::filesystem::path verdicts_file(const std::filesystem::path& packs) {
    return packs / "verdicts";
}

std::optional<kept_verdict> kept_verdict_of(const std::filesystem::path& file,
                                            std::string_view hash) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const auto text = read_bounded_file(file, largest_verdicts, "the pack verdicts");
    if (!text) return std::nullopt;
    std::optional<kept_verdict> found;
    // The last line for a hash is the one that counts.
    for_each_line(*text, [&](std::string_view line) {
        const auto l = split(line);
        if (!l || l->hash != hash) return;
        if (l->rest == "passed") {
            found = kept_verdict{true, {}};
        } else if (l->rest.starts_with("failed")) {
            std::string_view why = l->rest.substr(6);
            if (!why.empty() && why.front() == ' ') why.remove_prefix(1);
            found = kept_verdict{false, std::string(why)};
        }
    });
    return found;
}

result<void> keep_verdict(const std::filesystem::path& file, std::string_view hash,
                          const kept_verdict& v) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string kept;
    if (std::filesystem::exists(file, ec)) {
        auto text = read_bounded_file(file, largest_verdicts, "the pack verdicts");
        if (!text) return failure{text.error()};
        for_each_line(*text, [&](std::string_view line) {
            const auto l = split(line);
            if (l && l->hash != hash) kept += std::string(line) + "\n";
        });
    }
    kept += std::string(hash) + (v.passed ? " passed" : " failed " + one_line(v.reason)) + "\n";
    // The oldest verdicts go first when the file would outgrow its bound: a pack checked
    // long ago is only checked again.
    while (kept.size() > largest_verdicts / 2) kept.erase(0, kept.find('\n') + 1);
    return atomic_write(file, kept);
}

} // namespace gyre
