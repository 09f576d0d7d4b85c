#pragma once
// A small world for tests: the real launch field with recorded sound and storage in memory.
#include "core/sounds.h"
#include "core/world.h"
#include "director/launch_field.h"
#include <map>
#include <optional>
#include <string>

namespace gyre::testing {

/// Settings held in memory, with a switch that makes every write fail.
class memory_storage final : public storage_port {
  public:
    std::optional<double> read(std::string_view section, std::string_view key) override {
        ++reads;
        auto it = values.find(std::string(section) + "/" + std::string(key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool write(std::string_view section, std::string_view key, double value) override {
        ++writes;
        if (fail_writes) return false;
        values[std::string(section) + "/" + std::string(key)] = value;
        return true;
    }
    std::optional<std::string> read_text(std::string_view section, std::string_view key) override {
        ++reads;
        const std::string k = std::string(section) + "/" + std::string(key);
        if (auto it = texts.find(k); it != texts.end()) return it->second;
        if (auto it = values.find(k); it != values.end()) return std::to_string(it->second);
        return std::nullopt;
    }
    bool write_text(std::string_view section, std::string_view key,
                    std::string_view value) override {
        ++writes;
        if (fail_writes) return false;
        texts[std::string(section) + "/" + std::string(key)] = std::string(value);
        return true;
    }
    std::map<std::string, double> values;     ///< "section/key" to a number
    std::map<std::string, std::string> texts; ///< "section/key" to a text
    bool fail_writes = false;                 ///< make every write fail
    int reads = 0;                            ///< reads so far
    int writes = 0;                           ///< writes tried so far
};

/// The launch field, its services and a way to step it.
struct game {
    recording_sound sound;
    memory_storage storage;
    fixed_seed seeds{12345};
    world w;

    /// A launched game; with only_attack, practice mode.
    explicit game(std::optional<int> only_attack = std::nullopt, bool launch = true)
        : w(services{sound, storage, seeds}, launch_field_builder(only_attack)) {
        if (launch) w.start();
    }
    /// Runs n steps with the same input.
    void run(int n, const input_frame& in = {}) {
        for (int i = 0; i < n; ++i) {
            sound.begin_step(w.step_number() + 1);
            w.step(in);
        }
    }
    /// An input with these keys held.
    static input_frame holding(std::initializer_list<key> keys) {
        input_frame in;
        for (key k : keys) in.held |= input_frame::bit(k);
        return in;
    }
};

} // namespace gyre::testing
