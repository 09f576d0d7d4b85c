/*
 * Lists the pack files of a folder and gathers what is known of each: its name, author, playable
 * attacks, kept verdict and longest run. list_packs finds and sorts the files, then hands each to
 * read_pack_entry, which reads the pack first because its id leads to the record and its content
 * hash to the verdict. builtin_entry fills the same struct for the built-in game, and state_text
 * words the state of either.
 */
#include "attacks/pack_library.h"
#include "attacks/pack_reader.h"
#include "attacks/pack_verdicts.h"
#include "settings/keys.h"
#include "settings/pack_records.h"
#include <algorithm>
#include <cmath>
#include <system_error>

namespace gyre {

namespace {

// A record as the settings hold it: a number of seconds, never negative or not a number.
std::optional<double> record_of(std::optional<double> kept) {
    // Zero counts as no run at all, so a stored 0 gives an empty record just as a missing one
    // does.
    if (!kept || !std::isfinite(*kept) || *kept <= 0) return std::nullopt;
    return kept;
}

bool is_pack_file(const std::filesystem::directory_entry& e) {
    const std::string name = e.path().filename().string();
    const std::string ending = pack_file_ending;
    // The strict size test leaves out a file named just .gyre-pack, with nothing before the
    // ending.
    return name.size() > ending.size() && name.ends_with(ending);
}

} // namespace

pack_entry read_pack_entry(const std::filesystem::path& file, const std::filesystem::path& verdicts,
                           storage_port& records) {
    pack_entry e;
    e.file = file;
    e.name = file.stem().string();
    const pack_reading r = read_pack_file(file.string(), builtin_pack().get());
    if (!r.read) {
        e.state = pack_state::unreadable;
        e.reason = r.errors.empty() ? "the file does not read"
                                    : describe(r.errors.front(), file.filename().string());
        return e;
    }
    e.read = r.read;
    e.name = r.read->info.name.empty() ? r.read->info.id : r.read->info.name;
    e.author = r.read->info.author;
    e.id = r.read->info.id;
    e.attacks = r.read->playable().size();
    e.record = record_of(records.read(records_section, e.id));
    // Verdicts are found by content hash, so an edited file no longer matches its old verdict;
    // with none kept, the entry stays unchecked, its default state.
    if (const auto v = kept_verdict_of(verdicts, r.read->hash)) {
        e.state = v->passed ? pack_state::passed : pack_state::failed;
        e.reason = v->reason;
    }
    return e;
}

pack_listing list_packs(const std::filesystem::path& folder, storage_port& records) {
    pack_listing out;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return out;
    std::vector<std::filesystem::path> files;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) {
        out.problem = folder.string() + ": " + ec.message();
        return out;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            out.problem = folder.string() + ": " + ec.message();
            break;
        }
        if (is_pack_file(*it)) files.push_back(it->path());
    }
    // A directory iterator gives files in no set order; sorting keeps the listing steady from one
    // call to the next.
    std::sort(files.begin(), files.end());
    const std::filesystem::path verdicts = verdicts_file(folder);
    for (const auto& f : files) out.packs.push_back(read_pack_entry(f, verdicts, records));
    return out;
}

pack_entry builtin_entry(storage_port& settings) {
    pack_entry e;
    e.read = builtin_pack();
    e.name = e.read->info.name.empty() ? e.read->info.id : e.read->info.name;
    e.author = e.read->info.author;
    e.id = e.read->info.id;
    e.attacks = e.read->playable().size();
    e.state = pack_state::passed;
    e.record = record_of(settings.read(settings_section, hiscore_key));
    return e;
}

std::string state_text(const pack_entry& e) {
    switch (e.state) {
    case pack_state::unchecked:
        return "not checked yet";
    case pack_state::checking:
        // The cast drops the fraction, so a progress of 0.999 shows as 99%.
        return "checking " +
               std::to_string(static_cast<int>(std::clamp(e.progress, 0.0, 1.0) * 100)) + "%";
    case pack_state::passed:
        return "passed";
    case pack_state::failed:
        return e.reason.empty() ? "failed" : "failed: " + e.reason;
    case pack_state::unreadable:
        return e.reason.empty() ? "does not read" : "does not read: " + e.reason;
    }
    return {};
}

} // namespace gyre
