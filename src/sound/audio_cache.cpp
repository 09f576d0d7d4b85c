/*
 * Turns the synthesised bed and sounds into bytes and back, and wraps their making in a
 * read-first, write-after cache. Each cached call reads its file and decodes it; if either step
 * yields nothing, it calls `make`, encodes the result, hands it to `keep` and returns it whether
 * or not it was stored. Both formats open with a text header holding the key, so a copy under
 * another key fails at the header. Encoder and decoder share that header and must change together,
 * since samples and counts follow as raw memory with no field tags.
 */
#include "sound/audio_cache.h"
#include "core/files.h"
#include "settings/user_folders.h"
#include <bit>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace gyre {

namespace {

namespace fs = std::filesystem;

static_assert(std::endian::native == std::endian::little, "the samples are kept as they lie");

// A sound longer than this (ten minutes) is no sound of the game's.
constexpr std::size_t longest_sound = 600 * synth_sample_rate;
// Kept sounds larger than this are no copy of the game's.
constexpr std::size_t largest_sounds_file = 64u << 20;

// The layer count and loop length stand in the header, so a change to either makes older copies
// fail the comparison even under an unchanged key.
std::string bed_header(const std::string& key) {
    return "gyre music bed\n" + key + "\n" + std::to_string(bed_layer_count) + " " +
           std::to_string(bed_loop_frames) + "\n";
}

std::string sounds_header(const std::string& key) {
    return "gyre sounds\n" + key + "\n";
}

// Every layer takes this fixed room in the file, so layer l starts at l * layer_bytes past the
// header and no lengths are stored.
constexpr std::size_t layer_bytes = bed_loop_frames * sizeof(float);

void put_u32(std::string& out, std::uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Takes four bytes off the front of `in`; with fewer left it returns false and leaves both
// arguments as they were. The copy goes through memcpy because a number after a name or header may
// lie at any alignment.
bool take_u32(std::string_view& in, std::uint32_t& v) {
    if (in.size() < sizeof v) return false;
    std::memcpy(&v, in.data(), sizeof v);
    in.remove_prefix(sizeof v);
    return true;
}

// What `made` made, kept in `folder`/`name` for the next start: written beside and then put
// in place, so another game starting meanwhile reads either the old copy or the whole new
// one. Nothing is said when it cannot be kept: the next start makes it again.
void keep(const fs::path& folder, std::string_view name, const std::string& bytes) {
    if (!make_private_folder(folder)) return;
    const fs::path file = folder / name;
    // The process id keeps two games starting together from writing into the same side file, and
    // the shared folder lets the rename replace the old copy in one step.
    const fs::path beside =
        folder / (std::string(name) + "." + std::to_string(static_cast<long>(::getpid())));
    auto out = output_file::open(beside);
    if (!out) return;
    out->write(bytes);
    // The rename comes only after finish succeeds, so a failed write never replaces a good copy.
    if (!out->finish()) return;
    std::error_code ec;
    fs::rename(beside, file, ec);
    if (ec) fs::remove(beside, ec);
}

} // namespace

std::string encode_bed(const music_bed& bed, const std::string& key) {
    std::string out = bed_header(key);
    const std::size_t at = out.size();
    // Zero-filled first, so an empty or short layer is kept as silence up to the full loop; a
    // longer one is cut there. A decoded bed therefore has full-length layers even where the
    // encoded one had none.
    out.resize(at + bed_layer_count * layer_bytes, '\0');
    for (std::size_t l = 0; l < bed_layer_count; ++l)
        if (!bed.layers[l].empty())
            std::memcpy(out.data() + at + l * layer_bytes, bed.layers[l].data(),
                        std::min(bed.layers[l].size(), bed_loop_frames) * sizeof(float));
    return out;
}

std::optional<music_bed> decode_bed(std::string_view bytes, const std::string& key) {
    const std::string head = bed_header(key);
    // The exact size is checked before anything is copied, which is why the loop below needs no
    // bounds checks of its own.
    if (bytes.size() != head.size() + bed_layer_count * layer_bytes ||
        bytes.substr(0, head.size()) != head)
        return std::nullopt;
    music_bed bed;
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        bed.layers[l].resize(bed_loop_frames);
        std::memcpy(bed.layers[l].data(), bytes.data() + head.size() + l * layer_bytes,
                    layer_bytes);
    }
    return bed;
}

// After the header comes the number of sounds, then for each its name length, name, rate, sample
// count and samples. A sound named "hit" with 2 samples takes 4 + 3 + 4 + 4 + 8 = 23 bytes.
std::string encode_sounds(const std::vector<sound_buffer>& sounds, const std::string& key) {
    std::string out = sounds_header(key);
    put_u32(out, static_cast<std::uint32_t>(sounds.size()));
    for (const sound_buffer& s : sounds) {
        put_u32(out, static_cast<std::uint32_t>(s.name.size()));
        out += s.name;
        put_u32(out, static_cast<std::uint32_t>(s.sample_rate));
        put_u32(out, static_cast<std::uint32_t>(s.samples.size()));
        if (!s.samples.empty())
            out.append(reinterpret_cast<const char*>(s.samples.data()),
                       s.samples.size() * sizeof(float));
    }
    return out;
}

std::optional<std::vector<sound_buffer>> decode_sounds(std::string_view bytes,
                                                       const std::string& key) {
    const std::string head = sounds_header(key);
    if (bytes.substr(0, head.size()) != head) return std::nullopt;
    bytes.remove_prefix(head.size());
    std::uint32_t count = 0;
    // The decoder's limits are not applied when encoding: a set of more than 64 sounds, or a name
    // over 64 bytes, is written but refused here, and so made again at every start.
    if (!take_u32(bytes, count) || count > 64) return std::nullopt;
    std::vector<sound_buffer> sounds(count);
    for (sound_buffer& s : sounds) {
        std::uint32_t name = 0, rate = 0, samples = 0;
        if (!take_u32(bytes, name) || name > 64 || bytes.size() < name) return std::nullopt;
        s.name.assign(bytes.substr(0, name));
        bytes.remove_prefix(name);
        // The sample count is held against the bytes that remain before the resize, so a damaged
        // count cannot ask for memory the file does not back.
        if (!take_u32(bytes, rate) || !take_u32(bytes, samples) || rate == 0 || rate > 192000 ||
            samples > longest_sound || bytes.size() < samples * sizeof(float))
            return std::nullopt;
        s.sample_rate = static_cast<int>(rate);
        s.samples.resize(samples);
        if (samples > 0) std::memcpy(s.samples.data(), bytes.data(), samples * sizeof(float));
        bytes.remove_prefix(samples * sizeof(float));
    }
    // Bytes left after the last sound mean the counts and the contents disagree, so the whole copy
    // is refused.
    if (!bytes.empty()) return std::nullopt;
    return sounds;
}

music_bed cached_bed(const std::optional<fs::path>& folder, const std::string& key,
                     const std::function<music_bed()>& make) {
    if (!folder) return make();
    // A good copy has exactly this size for this key, so the read needs no looser bound; the
    // sounds vary in length and get a fixed one instead.
    const std::size_t whole = bed_header(key).size() + bed_layer_count * layer_bytes;
    if (auto text = read_bounded_file(*folder / bed_cache_name, whole, "the music cache"))
        if (auto kept = decode_bed(*text, key)) return std::move(*kept);
    music_bed bed = make();
    keep(*folder, bed_cache_name, encode_bed(bed, key));
    return bed;
}

std::vector<sound_buffer> cached_sounds(const std::optional<fs::path>& folder,
                                        const std::string& key,
                                        const std::function<std::vector<sound_buffer>()>& make) {
    if (!folder) return make();
    if (auto text =
            read_bounded_file(*folder / sounds_cache_name, largest_sounds_file, "the sound cache"))
        if (auto kept = decode_sounds(*text, key)) return std::move(*kept);
    std::vector<sound_buffer> sounds = make();
    keep(*folder, sounds_cache_name, encode_sounds(sounds, key));
    return sounds;
}

} // namespace gyre
