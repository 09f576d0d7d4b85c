// A copy of a world between two steps, as the autopilot plans from: stepped with the same
// input it is the same world step for step, every entity and field of the trace alike, through
// warning markers that their projectiles hold by handle, emitters, hits and a restart; and the
// two never touch each other.
#include "attacks/catalogue.h"
#include "headless/trace.h"
#include "support/fixture.h"
#include <gtest/gtest.h>
#include <sstream>

namespace gyre {
namespace {

// A world of its own, copied from another, with services of its own: settings that hold what
// the original's held then, and the same seed for a restart.
struct copied {
    recording_sound sound;
    testing::memory_storage storage;
    fixed_seed seeds{12345};
    world w;
    copied(const testing::game& from, std::optional<std::string> practice)
        : storage(from.storage),
          w(services{sound, storage, seeds}, launch_field_builder(practice), from.w) {}
    copied(const world& from, std::optional<std::string> practice)
        : w(services{sound, storage, seeds}, launch_field_builder(practice), from) {}
};

// The trace line of the step a world just ran, every entity with its fields.
std::string line_of(world& w, recording_sound& sound) {
    std::ostringstream out;
    trace_writer(out, true).write_step(w, sound);
    return out.str();
}

// The input of step s: a start click, steering back and forth, C on and off, R held a while.
input_frame input_of(std::uint64_t s) {
    input_frame in;
    const auto hold = [&](key k) { in.held |= input_frame::bit(k); };
    const auto press = [&](key k) { in.pressed |= input_frame::bit(k); };
    if (s == 3 || s == 900) {
        hold(key::start);
        press(key::start);
    }
    if (s % 300 > 40 && s % 300 < 120) hold(key::left);
    if (s % 300 > 170 && s % 300 < 230) hold(key::right);
    if (s == 50 || s == 400) press(key::c);
    if (s >= 1500 && s < 1504) hold(key::r);
    return in;
}

TEST(world_copy, a_copy_steps_as_its_original_does_entity_for_entity) {
    for (const char* practice : {"att_flower_reverse_4", "att_galaxy_3"}) {
        SCOPED_TRACE(practice);
        const std::optional<std::string> only = practice;
        testing::game g(only);
        std::optional<copied> copy;
        for (std::uint64_t s = 1; s <= 2100; ++s) {
            // Copied at different moments: the title, mid-attack, after a restart.
            if (s == 1 || s == 437 || s == 1490 || s == 1503 || s == 1990) copy.emplace(g, only);
            const input_frame in = input_of(s);
            g.sound.begin_step(s);
            g.w.step(in);
            copy->sound.begin_step(s);
            copy->w.step(in);
            // Compared whole, every entity's fields; said by step, not by the long lines.
            ASSERT_TRUE(line_of(copy->w, copy->sound) == line_of(g.w, g.sound)) << "step " << s;
        }
        EXPECT_GT(g.w.entities().size(), 100u) << "a busy field was copied";
    }
}

TEST(world_copy, the_copy_and_its_original_go_their_own_ways) {
    testing::game g;
    g.run(5, testing::game::holding({key::left}));
    copied c(g.w, std::nullopt);
    const std::string before = line_of(g.w, g.sound);
    // The copy turns its marker far the other way and restarts; the original stands.
    for (int i = 0; i < 90; ++i) c.w.step(testing::game::holding({key::right}));
    input_frame restart;
    restart.held = input_frame::bit(key::r);
    c.w.step(restart);
    EXPECT_EQ(g.w.step_number(), 5u);
    EXPECT_EQ(line_of(g.w, g.sound), before);
    EXPECT_EQ(c.w.step_number(), 96u);
}

} // namespace
} // namespace gyre
