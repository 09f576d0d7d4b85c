// The music bed kept in the cache folder between starts: read back only when whole and made
// by the same build, made again and replaced otherwise.
#include "sound/audio_cache.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace gyre {
namespace {

namespace fs = std::filesystem;

// A bed of the right shape whose samples tell the layer and the place apart, made quickly.
music_bed patterned(float seed) {
    music_bed bed;
    // The ramp stays below one, so no two layers share a value: with seed 0.5, layer 2 runs from
    // 2.5 to just under 3.5, and its sample 980 is 2.5 + 3/977.
    for (std::size_t l = 0; l < bed_layer_count; ++l) {
        bed.layers[l].resize(bed_loop_frames);
        for (std::size_t i = 0; i < bed_loop_frames; ++i)
            bed.layers[l][i] = seed + static_cast<float>(l) + static_cast<float>(i % 977) / 977;
    }
    return bed;
}

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    // A missing or empty file puts nothing into the stream, so the result is an empty string
    // rather than an exception.
    s << in.rdbuf();
    return s.str();
}

// Bytes a decoder must refuse, and why.
struct row_of_bytes {
    const char* what;
    std::string bytes;
};

// The bytes of kept sounds before the first sound's name: the header, the count and the
// name's length.
std::size_t sounds_prefix(const std::string& key) {
    // With no sounds, the encoding ends after the count; the 4 added bytes are the length of the
    // first name.
    return encode_sounds({}, key).size() + 4;
}

// Each test gets a fresh fixture, so `made` starts at zero, and the process id in `dir` keeps test
// programs running side by side apart. `folder` lies two levels below `dir` and is not created
// here: the cache has to make it.
struct bed_cache_folder : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("gyre-bed-cache-" + std::to_string(::getpid()));
    fs::path folder = dir / "cache" / "gyre";
    int made = 0;
    std::function<music_bed()> maker(float seed) {
        // The seed is copied because the parameter is gone once maker returns, while `this` is
        // held as a pointer so that every call counts in the fixture. The function must not
        // outlive the test.
        return [this, seed] {
            ++made;
            return patterned(seed);
        };
    }
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST(bed_cache, a_bed_comes_back_sample_for_sample_under_its_own_key_only) {
    const music_bed bed = patterned(0.25f);
    const std::string bytes = encode_bed(bed, "1.0 abc");
    const auto back = decode_bed(bytes, "1.0 abc");
    // An assertion that ends the test, since the next line reads through the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->layers, bed.layers);

    // Each row changes one thing about an encoding that was just accepted. The '\0' is added as a
    // char, which makes the string one byte longer; as a string literal it would add nothing.
    const row_of_bytes refused[] = {
        {"another version", encode_bed(bed, "1.1 abc")},
        {"another recipe", encode_bed(bed, "1.0 abd")},
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"run over", bytes + '\0'},
        {"only the header", bytes.substr(0, 40)},
        {"empty", ""},
    };
    for (const row_of_bytes& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(decode_bed(r.bytes, "1.0 abc").has_value());
    }
}

TEST_F(bed_cache_folder, the_first_start_makes_and_keeps_the_bed_and_the_next_reads_it) {
    const music_bed first = cached_bed(folder, "v1", maker(0.5f));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first.layers, patterned(0.5f).layers);
    // Must stop the test on failure: listing a folder that does not exist throws.
    ASSERT_TRUE(fs::is_regular_file(folder / bed_cache_name)) << "made, with the folders above";
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);

    // A different seed from the first call, so a bed made again would show in its samples as well
    // as in the count.
    const music_bed again = cached_bed(folder, "v1", maker(0.75f));
    EXPECT_EQ(made, 1) << "the kept copy is read back, not made again";
    EXPECT_EQ(again.layers, first.layers);
}

TEST_F(bed_cache_folder, a_copy_of_another_build_or_cut_short_is_made_again_and_replaced) {
    cached_bed(folder, "v1", maker(0.5f));
    const music_bed other = cached_bed(folder, "v2", maker(0.75f));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(other.layers, patterned(0.75f).layers);
    // Checks the file itself: the new bed has taken the old one's place under the new key.
    EXPECT_TRUE(decode_bed(read_all(folder / bed_cache_name), "v2").has_value());

    // A copy cut short (a full disc, a crash while another game wrote it the old way).
    const std::string whole = read_all(folder / bed_cache_name);
    // The temporary stream closes at the end of this statement, so the shortened file is complete
    // before the cache reads it.
    std::ofstream(folder / bed_cache_name, std::ios::binary | std::ios::trunc)
        << whole.substr(0, whole.size() / 2);
    const music_bed remade = cached_bed(folder, "v2", maker(1.0f));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(remade.layers, patterned(1.0f).layers);
    EXPECT_EQ(read_all(folder / bed_cache_name).size(), whole.size());
}

TEST_F(bed_cache_folder, no_folder_or_one_that_cannot_be_made_still_gives_the_bed) {
    EXPECT_EQ(cached_bed(std::nullopt, "v1", maker(0.5f)).layers, patterned(0.5f).layers);
    // A file where the folder should be.
    fs::create_directories(dir);
    // With a plain file at `cache`, the directory `cache/gyre` cannot be created.
    std::ofstream(dir / "cache") << "not a folder";
    EXPECT_EQ(cached_bed(folder, "v1", maker(0.5f)).layers, patterned(0.5f).layers);
    // One call for each bed above, as neither could be kept.
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(fs::is_regular_file(dir / "cache"));
}

std::vector<sound_buffer> some_sounds() {
    std::vector<sound_buffer> sounds(3);
    // Three shapes of sound: a few samples, none at all with another sample rate, and a long run.
    sounds[0] = {"kick", synth_sample_rate, {0.5f, -0.25f, 0.125f}};
    sounds[1] = {"a_silent_one", 22050, {}};
    sounds[2] = {"death", synth_sample_rate, std::vector<float>(5000, -0.75f)};
    return sounds;
}

bool same(const std::vector<sound_buffer>& a, const std::vector<sound_buffer>& b) {
    // Equal sizes are needed before the loop may index both lists by `i`. Samples are compared
    // exactly, with no tolerance.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].sample_rate != b[i].sample_rate ||
            a[i].samples != b[i].samples)
            return false;
    return true;
}

TEST(sounds_cache, sounds_come_back_whole_under_their_own_key_only) {
    const auto sounds = some_sounds();
    const std::string bytes = encode_sounds(sounds, "1.0 abc");
    const auto back = decode_sounds(bytes, "1.0 abc");
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(same(*back, sounds));

    // An encoding of no sounds ends with its count, so changing the last byte alters the count
    // while no sound data follows it.
    std::string huge_count = encode_sounds({}, "1.0 abc");
    huge_count.back() = '\x7f'; // a count of sounds no game has
    const row_of_bytes refused[] = {
        {"another key", encode_sounds(sounds, "1.0 abd")},
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"cut in a name", bytes.substr(0, sounds_prefix("1.0 abc") + 2)},
        {"run over", bytes + '\0'},
        {"a count of sounds no game has", huge_count},
        {"empty", ""},
    };
    for (const row_of_bytes& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(decode_sounds(r.bytes, "1.0 abc").has_value());
    }
}

TEST_F(bed_cache_folder, the_sounds_are_kept_beside_the_bed_and_read_back) {
    // The sounds need their own counter, because `made` counts only beds.
    int sounds_made = 0;
    const auto make = [&sounds_made] {
        ++sounds_made;
        return some_sounds();
    };
    EXPECT_TRUE(same(cached_sounds(folder, "v1", make), some_sounds()));
    EXPECT_TRUE(same(cached_sounds(folder, "v1", make), some_sounds()));
    EXPECT_EQ(sounds_made, 1);
    // Keeping a bed in the same folder must leave the sounds file in place.
    cached_bed(folder, "v1", maker(0.5f));
    EXPECT_TRUE(fs::is_regular_file(folder / sounds_cache_name));
    EXPECT_TRUE(fs::is_regular_file(folder / bed_cache_name));
    // Another build's sounds are made again.
    EXPECT_TRUE(same(cached_sounds(folder, "v2", make), some_sounds()));
    EXPECT_EQ(sounds_made, 2);
    // Without a folder, even the "v2" sounds kept a moment ago are out of reach, so the count
    // rises to 3.
    EXPECT_TRUE(same(cached_sounds(std::nullopt, "v2", make), some_sounds()));
    EXPECT_EQ(sounds_made, 3);
}

} // namespace
} // namespace gyre
