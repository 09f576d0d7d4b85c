#pragma once
// ALSA prints its own lines on stderr when it finds no sound card, before SDL can tell the
// game; while this is held they go nowhere, and the game's one line says what happened.

namespace gyre {

/// Sends libasound's messages nowhere for as long as it lives, when the system has ALSA.
class alsa_quiet {
  public:
    /// Loads ALSA, if there is one, and silences it before SDL opens it.
    alsa_quiet();
    /// Lets go of the library; SDL keeps its own hold while it uses it.
    ~alsa_quiet();
    alsa_quiet(const alsa_quiet&) = delete;
    alsa_quiet& operator=(const alsa_quiet&) = delete;

  private:
    void* library_ = nullptr; // the dlopen handle, closed with the holder
};

} // namespace gyre
