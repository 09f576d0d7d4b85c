#pragma once
// What the simulation asks of the outside world; the platform fills these in,
// headless runs and tests record or fake them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gyre {

/// Named sounds played once under one master volume, and the music and effects volumes
/// under it.
class sound_port {
  public:
    virtual ~sound_port() = default;
    /// Plays the named sound once.
    virtual void play(std::string_view name) = 0;
    /// Sets the volume of all sound, 0 silent to 1 full, at once.
    virtual void set_master_volume(double v) = 0;
    /// Sets the music bed's volume under the master volume, 0 silent to 1 full, at once.
    virtual void set_music_volume(double v) = 0;
    /// Sets the volume of the cues and the death sound under the master volume, 0 silent to
    /// 1 full, at once for sounds already playing as well.
    virtual void set_effects_volume(double v) = 0;
};

/// Numbers under a section and key of the settings file.
class storage_port {
  public:
    virtual ~storage_port() = default;
    /// The stored number, or nothing when the key (or the file) is missing.
    virtual std::optional<double> read(std::string_view section, std::string_view key) = 0;
    /// Stores a number; false when it could not be written.
    virtual bool write(std::string_view section, std::string_view key, double value) = 0;
    /// The stored text as it stands, or nothing when the key (or the file) is missing.
    virtual std::optional<std::string> read_text(std::string_view section,
                                                 std::string_view key) = 0;
    /// Stores a text; false when it could not be written.
    virtual bool write_text(std::string_view section, std::string_view key,
                            std::string_view value) = 0;
    /// Where a stored key stands, for a warning about it: its file and line, such as
    /// "/home/me/gamedata.ini line 12"; empty where the storage is no file.
    virtual std::string place_of(std::string_view, std::string_view) { return {}; }
};

/// Where the camera takes its seed from when it is created.
class seed_port {
  public:
    virtual ~seed_port() = default;
    /// A seed for a new camera: the clock, or the seed given on the command line.
    virtual std::uint64_t seed() = 0;
};

/// A sound port that plays nothing.
class silent_sound final : public sound_port {
  public:
    void play(std::string_view) override {}
    void set_master_volume(double) override {}
    void set_music_volume(double) override {}
    void set_effects_volume(double) override {}
};

/// Storage that holds nothing and writes nowhere.
class no_storage final : public storage_port {
  public:
    std::optional<double> read(std::string_view, std::string_view) override { return {}; }
    bool write(std::string_view, std::string_view, double) override { return true; }
    std::optional<std::string> read_text(std::string_view, std::string_view) override { return {}; }
    bool write_text(std::string_view, std::string_view, std::string_view) override { return true; }
};

/// A seed that never changes.
class fixed_seed final : public seed_port {
  public:
    /// Always hands out s.
    explicit fixed_seed(std::uint64_t s) : s_(s) {}
    std::uint64_t seed() override { return s_; }

  private:
    std::uint64_t s_;
};

} // namespace gyre
