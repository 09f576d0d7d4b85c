// The program's data folder when there is none to be had, and sound files in it that hold
// no numbers.
#include "e2e/support.h"
#include <SDL.h>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace gyre::testing {
namespace {

namespace fs = std::filesystem;

// Invulnerable for ten seconds, then on its own until the first hit; the same every time.
const std::string deadly_run = "2 click play_button\n3 key c down\n4 key c up\n"
                               "600 key c down\n601 key c up\n";

// The step in which the run of a trace ended (the sphere back in phase 0), or 0.
std::size_t end_of_run(const std::vector<json>& trace) {
    for (std::size_t i = 1; i < trace.size(); ++i)
        if (trace[i - 1]["phase"] > 0 && trace[i]["phase"] == 0)
            return trace[i]["step"].get<std::size_t>();
    return 0;
}

TEST(data_folders, without_a_per_user_folder_the_record_stays_in_memory_and_nowhere_else) {
    const auto dir = temp_dir("nofolder");
    // Where the run ends and what it scores, from a run with a folder of its own.
    write_file(dir / "run.txt", deadly_run);
    const std::string common =
        " --headless --steps 4000 --seed 11 --input " + (dir / "run.txt").string() + " --trace ";
    ASSERT_EQ(
        run_gyre(common + (dir / "t.jsonl").string() + " --data-dir " + (dir / "with").string())
            .status,
        0);
    const auto first = read_trace(dir / "t.jsonl");
    const std::size_t died = end_of_run(first);
    ASSERT_GT(died, 601u);
    const double score = first[died - 1]["seconds"].get<double>();
    ASSERT_GT(score, 0);
    // The same run, restarted with R a while after the hit.
    write_file(dir / "again.txt", deadly_run + std::to_string(died + 30) + " key r down\n" +
                                      std::to_string(died + 31) + " key r up\n");
    write_file(dir / "a_file", "");
    struct row {
        const char* what;
        std::string env;
        bool folder_gone; // the working folder deleted before the game starts
    };
    const row rows[] = {
        {"no home", "env -u HOME -u XDG_DATA_HOME", false},
        {"a home that cannot hold folders", "env XDG_DATA_HOME=" + (dir / "a_file" / "x").string(),
         false},
        {"no home and no working folder", "env -u HOME -u XDG_DATA_HOME", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const auto here = dir / "here";
        fs::remove_all(here);
        fs::create_directories(here);
        const auto trace = dir / "t2.jsonl";
        const std::string leave = r.folder_gone ? " && rmdir " + here.string() : "";
        const auto out = run_command("cd " + here.string() + leave + " && " + r.env + " " +
                                     program() + " --headless --steps 4000 --seed 11 --input " +
                                     (dir / "again.txt").string() + " --trace " + trace.string());
        EXPECT_EQ(out.status, 0) << out.output;
        EXPECT_EQ(out.output.rfind("gyre: cannot save settings: no per-user folder (", 0), 0u)
            << out.output;
        EXPECT_NE(out.output.find("); playing on with the record and settings kept in memory\n"),
                  std::string::npos)
            << out.output;
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
        const auto t = read_trace(trace);
        ASSERT_GT(t.size(), died + 31);
        EXPECT_EQ(t[died - 1]["hiscore"].get<double>(), score);
        EXPECT_EQ(t[died + 31]["seconds"], 0) << "restarted";
        EXPECT_EQ(t[died + 31]["hiscore"].get<double>(), score) << "the record kept in memory";
        if (!r.folder_gone) {
            EXPECT_TRUE(fs::is_empty(here)) << "something was written into the working folder";
        }
    }
}

// A mono float WAV of `samples` at 44100 Hz.
std::string float_wav(const std::vector<float>& samples) {
    const auto u32 = [](std::uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
        return s;
    };
    const auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    std::string data(samples.size() * 4, '\0');
    std::memcpy(data.data(), samples.data(), data.size());
    const std::string fmt = u16(3) + u16(1) + u32(44100) + u32(44100 * 4) + u16(4) + u16(32);
    const std::string body =
        "WAVEfmt " + u32(16) + fmt + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(data_folders, a_sound_file_of_infinities_and_nans_is_silence_in_a_mix_muted_or_not) {
    const auto dir = temp_dir("nans");
    std::vector<float> odd(4410), silent(4410, 0.0f);
    for (std::size_t i = 0; i < odd.size(); ++i)
        odd[i] = i % 3 == 0   ? std::numeric_limits<float>::quiet_NaN()
                 : i % 3 == 1 ? std::numeric_limits<float>::infinity()
                              : -std::numeric_limits<float>::infinity();
    // The title screen's heartbeat replaced by a file that holds no numbers, and by silence.
    const auto mix_with = [&](const std::vector<float>& heartbeat, const char* settings,
                              const std::string& name) {
        const auto data = dir / name;
        fs::create_directories(data / "sounds");
        write_file(data / "sounds" / "muffled_bass_1.wav", float_wav(heartbeat));
        write_file(data / "gamedata.ini", settings);
        const auto out = run_gyre("--headless --steps 300 --seed 3 --audio-out " +
                                  (data / "mix.wav").string() + " --data-dir " + data.string());
        EXPECT_EQ(out.status, 0) << out.output;
        return read_file(data / "mix.wav");
    };
    // Muted, nothing at all is heard.
    const std::string muted = mix_with(odd, "[general]\nsound=1\n", "muted");
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(muted.data(), static_cast<int>(muted.size()));
    ASSERT_TRUE(SDL_LoadWAV_RW(rw, 1, &format, &data, &bytes)) << SDL_GetError();
    int loudest = 0;
    for (Uint32 i = 0; i + 1 < bytes; i += 2) {
        Sint16 v = 0;
        std::memcpy(&v, data + i, 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    }
    SDL_FreeWAV(data);
    EXPECT_GT(bytes, 0u);
    EXPECT_EQ(loudest, 0);
    // Heard, the music plays on and the heartbeat is as silent as a file of silence.
    const std::string heard = mix_with(odd, "[general]\nsound=0\n", "heard");
    EXPECT_GT(heard.size(), 44u);
    EXPECT_TRUE(heard == mix_with(silent, "[general]\nsound=0\n", "silent"));
}

} // namespace
} // namespace gyre::testing
