// The program's sound on disk: the exported sounds and the offline mix of a headless run.
#include "e2e/support.h"
#include "support/loudness.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <span>
#include <string_view>
#include <vector>

namespace gyre::testing {
namespace {

// A WAV as SDL reads it: its format and length in samples, or nothing.
struct wav_info {
    bool ok = false;
    SDL_AudioSpec format{};
    // Counts bytes, not samples: one second of 16-bit mono at 44100 Hz is 88200.
    Uint32 bytes = 0;
};

// SDL allocates the sample buffer and the caller must free it; only the size and format are
// wanted, so it goes straight back. On failure there is nothing to free, and SDL_GetError still
// holds the reason for the tests to print.
wav_info read_wav_info(const std::filesystem::path& p) {
    wav_info info;
    Uint8* data = nullptr;
    if (SDL_LoadWAV(p.c_str(), &info.format, &data, &info.bytes)) {
        info.ok = true;
        SDL_FreeWAV(data);
    }
    return info;
}

TEST(sound_files, export_writes_the_twelve_sounds_and_the_death_sound_as_mono_wav) {
    const auto dir = temp_dir("export");
    const auto r = run_gyre("--export-sounds " + (dir / "out").string() + " --data-dir " +
                            (dir / "data").string());
    ASSERT_EQ(r.status, 0) << r.output;
    for (std::string_view name :
         {"kick", "snare", "dubstep_growl_short", "dubstep_growl_1", "dubstep_growl_3",
          "dubstep_growl_4", "dubstep_growl_5", "long_screech_2", "machine_hydraulics",
          "drop_stab_1", "drop_stab_2", "muffled_bass_1", "death"}) {
        SCOPED_TRACE(name);
        const auto info = read_wav_info(dir / "out" / (std::string(name) + ".wav"));
        ASSERT_TRUE(info.ok) << SDL_GetError();
        EXPECT_EQ(info.format.channels, 1);
        EXPECT_EQ(info.format.freq, 44100);
        // Every sound is a short cue: more than a blip, less than a few seconds.
        EXPECT_GT(info.bytes, 44100u * 2 / 10);
        // At two bytes a sample the bounds are 8820 bytes, a tenth of a second, and 352800 bytes,
        // four seconds.
        EXPECT_LT(info.bytes, 44100u * 2 * 4);
    }
}

TEST(sound_files, a_headless_run_mixes_its_cues_into_a_wav_as_long_as_the_run) {
    const auto dir = temp_dir("mix");
    write_file(dir / "run.txt", "10 click play_button\n");
    const auto r =
        run_gyre("--headless --steps 600 --seed 3 --input " + (dir / "run.txt").string() +
                 " --audio-out " + (dir / "run.wav").string() + " --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto info = read_wav_info(dir / "run.wav");
    ASSERT_TRUE(info.ok) << SDL_GetError();
    EXPECT_EQ(info.format.channels, 1);
    // At 60 steps a second, 600 * 44100 / 60 is 441000 samples, or 882000 bytes.
    EXPECT_EQ(info.bytes, 600u * 44100 / 60 * 2) << "ten seconds of 16-bit mono";
}

// The samples of a 16-bit WAV, or nothing.
std::vector<Sint16> samples_of(const std::filesystem::path& p) {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    std::vector<Sint16> out;
    // An unreadable file gives an empty vector rather than an error, so callers have to check the
    // size before a loop or comparison over the samples means anything.
    if (!SDL_LoadWAV(p.c_str(), &format, &data, &bytes)) return out;
    // The samples are taken to be 16-bit, two bytes each, without a look at the format. Copying
    // the bytes avoids reading a Uint8 buffer through a Sint16 pointer.
    out.resize(bytes / 2);
    std::memcpy(out.data(), data, out.size() * 2);
    SDL_FreeWAV(data);
    return out;
}

TEST(sound_files, the_mix_follows_the_sound_choice_of_the_settings_file) {
    const auto dir = temp_dir("mixchoice");
    write_file(dir / "run.txt", "10 click play_button\n");
    struct choice {
        const char* settings;
        bool heard;
    };
    // A stored sound value of 1 means muted and 0 means heard, the reverse of what the key
    // suggests. Both rounds use the same gamedata.ini and run.wav, the second replacing the first.
    for (const auto& c :
         {choice{"[general]\nsound=1\n", false}, choice{"[general]\nsound=0\n", true}}) {
        SCOPED_TRACE(c.settings);
        write_file(dir / "gamedata.ini", c.settings);
        const auto r =
            run_gyre("--headless --steps 400 --seed 3 --input " + (dir / "run.txt").string() +
                     " --audio-out " + (dir / "run.wav").string() + " --data-dir " + dir.string());
        ASSERT_EQ(r.status, 0) << r.output;
        const auto mix = samples_of(dir / "run.wav");
        ASSERT_EQ(mix.size(), 400u * 44100 / 60);
        int loudest = 0;
        // Widened to int, -32768 becomes 32768, which a Sint16 could not hold.
        for (Sint16 v : mix) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        // The heartbeat and the run's first cues fall inside these seconds.
        if (c.heard) {
            EXPECT_GT(loudest, 3000);
        } else {
            EXPECT_EQ(loudest, 0);
        }
    }
}

// The samples of a 16-bit WAV as floats, full scale 1.
std::vector<float> floats_of(const std::filesystem::path& p) {
    std::vector<float> out;
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    for (Sint16 v : samples_of(p)) out.push_back(static_cast<float>(v) / 32768.0f);
    return out;
}

// Samples in one step: 44100 a second over 60 steps a second. Step n, counted from 1, therefore
// starts at sample (n - 1) * 735.
constexpr std::size_t step_samples = 735;

TEST(sound_files, a_whole_run_is_mixed_loud_enough_never_too_loud_and_never_silent) {
    // Three minutes in cheat mode, through every phase, as a player who never dies hears it.
    const auto dir = temp_dir("mixlevel");
    write_file(dir / "run.txt", "10 click play_button\n11 key c down\n12 key c up\n");
    const auto r =
        run_gyre("--headless --steps 10800 --seed 3 --input " + (dir / "run.txt").string() +
                 " --audio-out " + (dir / "run.wav").string() + " --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto mix = floats_of(dir / "run.wav");
    ASSERT_EQ(mix.size(), 10800 * step_samples);
    const double lufs = loudness::integrated(mix, 44100);
    EXPECT_NEAR(lufs, -16.0, 1.0);
    EXPECT_LT(loudness::true_peak_db(mix), -1.0);
    std::size_t clipped = 0;
    // Each comparison adds 0 or 1, so this counts the samples at either end of the 16-bit range,
    // where clipped values land.
    for (Sint16 v : samples_of(dir / "run.wav")) clipped += v == 32767 || v == -32768;
    EXPECT_EQ(clipped, 0u);
    // From the run's first bar line on, the bed fills every gap between the cues.
    const auto run = std::span<const float>(mix).subspan(20 * step_samples);
    // The 20 steps left out are 14700 samples, a third of a second, so the quiet before the first
    // sound does not count as a gap.
    EXPECT_LE(loudness::silent_share(run, 44100), 0.05);
}

TEST(sound_files, a_mute_silences_the_heartbeat_already_playing_within_a_step) {
    // The title's heartbeat (and the bed's first bar) begins at step 21; the toggle at 25.
    const auto dir = temp_dir("mixmute");
    write_file(dir / "mute.txt", "25 click sound_option\n");
    const auto r =
        run_gyre("--headless --steps 120 --seed 3 --input " + (dir / "mute.txt").string() +
                 " --audio-out " + (dir / "run.wav").string() + " --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const auto mix = floats_of(dir / "run.wav");
    ASSERT_EQ(mix.size(), 120 * step_samples);
    const auto span = std::span<const float>(mix);
    const auto peak = [](std::span<const float> x) {
        float p = 0;
        for (float v : x) p = std::max(p, std::abs(v));
        return p;
    };
    EXPECT_GT(peak(span.subspan(20 * step_samples, 4 * step_samples)), 0.05f) << "no heartbeat";
    // Sample 18375 is where step 26 begins. The check above covers steps 21 to 24, so step 25 is
    // in neither, which leaves the mute that one step to take hold.
    EXPECT_EQ(peak(span.subspan(25 * step_samples)), 0.0f) << "heard after the mute";
}

TEST(sound_files, a_death_is_heard_as_the_death_sound_from_its_step) {
    const auto dir = temp_dir("mixdeath");
    write_file(dir / "run.txt", "10 click play_button\n");
    const auto exported =
        run_gyre("--export-sounds " + (dir / "sounds").string() + " --data-dir " + dir.string());
    ASSERT_EQ(exported.status, 0) << exported.output;
    const auto r =
        run_gyre("--headless --steps 700 --seed 1 --input " + (dir / "run.txt").string() +
                 " --trace " + (dir / "t.jsonl").string() + " --audio-out " +
                 (dir / "run.wav").string() + " --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.output;
    // The step in which the clock stopped: the hit.
    std::size_t died = 0;
    // A hit shows as timer0 going from zero or more to below zero. Starting at -1 keeps the first
    // trace line from counting as one, and died stays 0 if no such change is found.
    double clock_before = -1;
    for (const auto& line : read_trace(dir / "t.jsonl")) {
        const double clock = line.at("timer0").get<double>();
        if (clock_before >= 0 && clock < 0)
            died = static_cast<std::size_t>(line.at("step").get<double>());
        clock_before = clock;
    }
    ASSERT_GT(died, 0u) << "the marker was never hit";
    const auto mix = floats_of(dir / "run.wav");
    const auto death = floats_of(dir / "sounds" / "death.wav");
    ASSERT_GT(death.size(), 44100u);
    // Where the death sound fits the mix best, over two steps either side of the hit's step.
    const std::size_t expected = (died - 1) * step_samples;
    // The expected place is the start of the hit's step: a hit in step 601 would give 600 * 735 =
    // 441000.
    const std::size_t probe = 22050; // its first half second
    // The last offset tried lies two steps past the expected one, and a whole probe must still fit
    // after it, or mix[at + i] would read beyond the end.
    ASSERT_GE(mix.size(), expected + 2 * step_samples + probe);
    std::size_t best = 0;
    double best_fit = -1;
    // Moves one sample at a time over 2941 offsets, so the start is found to the sample, not just
    // to the step.
    for (std::size_t at = expected - 2 * step_samples; at <= expected + 2 * step_samples; ++at) {
        double dot = 0, mine = 0, theirs = 0;
        for (std::size_t i = 0; i < probe; ++i) {
            dot += static_cast<double>(mix[at + i]) * death[i];
            mine += static_cast<double>(mix[at + i]) * mix[at + i];
            theirs += static_cast<double>(death[i]) * death[i];
        }
        // This is a normalised correlation: a scaled copy of the death sound scores 1 however loud
        // it is, and other sounds on top pull the score down. The tiny constant makes a silent
        // stretch score 0 instead of dividing by zero.
        const double fit = dot / std::sqrt(mine * theirs + 1e-30);
        if (fit > best_fit) {
            best_fit = fit;
            best = at;
        }
    }
    EXPECT_EQ(best, expected);
    EXPECT_GT(best_fit, 0.9) << "something else drowns the death";
}

TEST(sound_files, the_same_run_mixes_to_the_same_bytes_music_and_all) {
    const auto dir = temp_dir("mixsame");
    write_file(dir / "run.txt", "10 click play_button\n");
    // Both runs share one data folder, so whatever the first leaves there must not change the mix
    // of the second.
    for (const char* name : {"a.wav", "b.wav"}) {
        const auto r =
            run_gyre("--headless --steps 900 --seed 5 --input " + (dir / "run.txt").string() +
                     " --audio-out " + (dir / name).string() + " --data-dir " + dir.string());
        ASSERT_EQ(r.status, 0) << r.output;
    }
    const auto a = samples_of(dir / "a.wav");
    // Without this check two unreadable files would pass as equal, both being empty.
    ASSERT_EQ(a.size(), 900 * step_samples);
    EXPECT_TRUE(a == samples_of(dir / "b.wav"));
}

TEST(sound_files, a_mix_that_cannot_be_written_says_so_once_and_leaves_nothing) {
    const auto dir = temp_dir("mixfail");
    write_file(dir / "run.txt", "10 click play_button\n");
    // A file size limit of a few kilobytes: the write fails part way through the run.
    const auto r = run_gyre("--headless --steps 600 --seed 3 --input " +
                                (dir / "run.txt").string() + " --audio-out " +
                                (dir / "out" / "run.wav").string() + " --data-dir " + dir.string(),
                            "mkdir -p " + (dir / "out").string() + " && ulimit -f 16 &&");
    // The shell prefix makes the folder and then caps the file size, while 600 steps need 882000
    // bytes of samples, so the write has to fail.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.output.rfind("gyre: cannot write ", 0), 0u) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out")) << "a partial file was left";
    // A run too long for a WAV file is refused before it starts.
    const auto too_long =
        run_gyre("--headless --steps 3000000 --audio-out " + (dir / "out" / "run.wav").string() +
                 " --data-dir " + dir.string());
    // 3000000 steps would need 4410000000 bytes of samples, more than the 4294967295 that a WAV's
    // 32-bit size field can hold. A request refused up front gives 2, where the failed write above
    // gave 1.
    EXPECT_EQ(too_long.status, 2) << too_long.output;
    EXPECT_NE(too_long.output.find("--audio-out holds at most"), std::string::npos);
}

TEST(sound_files, a_mix_needs_a_headless_run_and_a_writable_place) {
    const auto dir = temp_dir("mixbad");
    const auto windowed = run_gyre("--audio-out x.wav --data-dir " + dir.string());
    EXPECT_EQ(windowed.status, 2);
    EXPECT_NE(windowed.output.find("--audio-out needs --headless"), std::string::npos)
        << windowed.output;
    // The folders no/such are not created, so the options are fine but the file cannot be opened,
    // and the status is 1 rather than 2.
    const auto nowhere =
        run_gyre("--headless --steps 30 --audio-out " + (dir / "no" / "such" / "x.wav").string() +
                 " --data-dir " + dir.string());
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.output.find("gyre: "), std::string::npos) << nowhere.output;
}

TEST(sound_files, a_mix_replaces_only_a_file_and_pours_into_a_pipe_as_it_is) {
    const auto dir = temp_dir("mixwhere");
    const std::string run = "--headless --steps 120 --seed 3 --data-dir " + dir.string();
    // A link left where the mix's temporary goes is taken away, never written through.
    write_file(dir / "victim", "keep");
    std::filesystem::create_symlink(dir / "victim", dir / "run.wav.part");
    auto r = run_gyre(run + " --audio-out " + (dir / "run.wav").string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(read_file(dir / "victim") == "keep") << "written through the link";
    EXPECT_EQ(read_wav_info(dir / "run.wav").bytes, 120 * 735 * 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "run.wav.part"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "run.wav.part"));
    // A pipe stays a pipe, and what reads it gets the whole mix. The reader shares the
    // command's output, so the command is over only when the reader is.
    const auto pipe = dir / "pipe";
    ASSERT_EQ(run_command("mkfifo " + pipe.string()).status, 0);
    r = run_gyre(run + " --audio-out " + pipe.string(),
                 "timeout 60 cat " + pipe.string() + " > " + (dir / "poured.wav").string() + " &");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(run_command("test -p " + pipe.string()).status, 0) << "no longer a pipe";
    EXPECT_EQ(std::filesystem::file_size(dir / "poured.wav"),
              std::filesystem::file_size(dir / "run.wav"));
    // A folder is refused in one line, and is still a folder.
    r = run_gyre(run + " --audio-out " + dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "gyre: cannot write " + dir.string() + ": is a folder, not a file\n");
}

} // namespace
} // namespace gyre::testing
