#pragma once
// What changes the pack a window plays, off the frame path: the check of a pack asked for
// before it plays (its bar on the title meanwhile), and the practised pack's file, watched for
// saved changes. Each frame the window asks what to do next.
#include "attacks/pack_library.h"
#include "session/pack_checker.h"
#include "session/pack_watch.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gyre {

/// What the window is to do after a frame.
struct pack_switch_step {
    std::optional<std::pair<std::string, double>> checking; ///< a check's pack and progress
    std::optional<pack_entry> play;                         ///< this pack plays from now on
    std::optional<std::string> attack; ///< with `play`: the attack it practises
    std::string refused;               ///< the pack asked for does not play: why
    std::optional<std::vector<std::string>> reload_refused; ///< a save's first errors
    std::string file;              ///< the watched file's name, for those errors
    std::vector<std::string> said; ///< lines for the terminal
};

/// The pack asked for, checked first, and the practised pack, watched.
class pack_switcher {
  public:
    /// Checks `p` beside the game before it plays, practising `attack` then, if given; a
    /// verdict reached in full is kept in `verdicts`.
    void check_first(std::shared_ptr<const pack> p, std::optional<std::filesystem::path> verdicts,
                     std::optional<std::string> attack);
    /// Watches `file` while `attack` of `played` is practised; without all three, nothing.
    void watch(const std::optional<std::filesystem::path>& file,
               const std::shared_ptr<const pack>& played, const std::optional<std::string>& attack);
    /// What to do after this frame; a pack that passed its check plays only once the title
    /// is free.
    pack_switch_step follow(bool title_free);

  private:
    std::unique_ptr<pack_checker> pending_;
    std::optional<std::string> pending_attack_;
    std::unique_ptr<pack_watch> watch_;
    std::string practised_;
};

} // namespace gyre
