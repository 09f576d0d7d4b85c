#pragma once
// The settings file "gamedata.ini": numbers and texts under a section and key, kept with
// whatever else a player wrote in the file, and written atomically.
#include "core/ports.h"
#include "settings/no_folder_notice.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace gyre {

/// The settings file's name inside the data folder.
inline constexpr const char* settings_file_name = "gamedata.ini";

/// Storage backed by an INI file in a folder.
class settings_file final : public storage_port {
  public:
    /// The settings file inside `folder`; nothing is touched until the first access.
    explicit settings_file(std::filesystem::path folder);
    ~settings_file() override;

    /// The number under section and key, or nothing when missing or not a finite number.
    std::optional<double> read(std::string_view section, std::string_view key) override;
    /// Stores a number, keeping every other section and key; false (and one warning
    /// line on stderr for the session) when the file cannot be written.
    bool write(std::string_view section, std::string_view key, double value) override;
    /// The text under section and key as it stands, or nothing when missing.
    std::optional<std::string> read_text(std::string_view section, std::string_view key) override;
    /// Stores a text as write() stores a number.
    bool write_text(std::string_view section, std::string_view key,
                    std::string_view value) override;
    /// The file's path and the key's line in it (the path alone for a key it lacks).
    std::string place_of(std::string_view section, std::string_view key) override;

    /// The file's full path.
    const std::filesystem::path& path() const { return path_; }

  private:
    struct state;
    bool refresh();
    void warn_once(const std::string& why);

    std::filesystem::path path_;
    std::unique_ptr<state> state_;
    bool warned_ = false;
};

class settings_text;

/// Settings kept in memory alone, when there is no folder to keep them in: what is written
/// reads back for the session, and the first write says once on stderr why it is not saved.
class memory_settings final : public storage_port {
  public:
    /// Settings that say `why_not_saved` when asked to save; nothing when it is empty, for a
    /// run that keeps nothing by design.
    explicit memory_settings(std::string why_not_saved);
    /// Settings that say `notice`, shared with what else the missing folder would have held,
    /// when asked to save (nothing when it is null).
    explicit memory_settings(std::shared_ptr<no_folder_notice> notice);
    ~memory_settings() override;

    /// The number last written under section and key, if any.
    std::optional<double> read(std::string_view section, std::string_view key) override;
    /// Keeps the number in memory; false, as nothing is saved.
    bool write(std::string_view section, std::string_view key, double value) override;
    /// The text last written under section and key, if any.
    std::optional<std::string> read_text(std::string_view section, std::string_view key) override;
    /// Keeps the text in memory; false, as nothing is saved.
    bool write_text(std::string_view section, std::string_view key,
                    std::string_view value) override;

  private:
    std::shared_ptr<no_folder_notice> notice_;
    std::unique_ptr<settings_text> text_;
};

/// The settings of a session: the file in `folder`, or memory alone without a folder, which
/// gives `why_none` as the reason at the first save (and says nothing when it is empty).
std::unique_ptr<storage_port> open_settings(const std::optional<std::filesystem::path>& folder,
                                            const std::string& why_none);
/// The same, the memory alone saying `notice` at the first save.
std::unique_ptr<storage_port> open_settings(const std::optional<std::filesystem::path>& folder,
                                            std::shared_ptr<no_folder_notice> notice);

/// A number written so that reading it back gives the same value.
std::string number_text(double v);

/// The text as a finite number, or nothing when it is not wholly one.
std::optional<double> parse_number(const std::string& text);

/// The text as a plain decimal number, as the options are written: digits, with a minus
/// before them and a point among them at most (no exponent, no hexadecimal, no infinity);
/// nothing for any other text.
struct plain_decimal {
    bool negative = false; ///< a minus before it
    std::string whole;     ///< the digits before the point, without leading zeros
    std::string fraction;  ///< the digits after it, without trailing zeros
    double value = 0;      ///< as near as a double comes
    /// Whether it is exactly the whole number n (0 or more): 1.000 is 1, 0.99...9 is not.
    bool is_whole(std::string_view n) const {
        return fraction.empty() && (whole == n || (whole.empty() && n == "0")) &&
               (!negative || (whole.empty() && fraction.empty()));
    }
};
/// Reads a plain decimal number.
std::optional<plain_decimal> parse_plain_decimal(std::string_view text);

/// Where a warning about a settings key points, "FILE line N: [section] key", from what the
/// storage says of it (the settings file's name alone where it says nothing).
std::string settings_place(storage_port& storage, std::string_view section, std::string_view key);

/// A value as a warning shows it, in quotes: cut after 60 characters with how long it was,
/// so that a long value is never echoed whole.
std::string shown_value(std::string_view value);

} // namespace gyre
