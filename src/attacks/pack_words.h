#pragma once
// The checker behind the pack reader: turns the TOML tables of a pack into attacks and
// the director, noting every fault with its place. Only the pack reader includes it.
#include "attacks/pack_reader.h"
#include <map>
#include <optional>
#include <set>
#include <string>
#include <toml++/toml.h>
#include <vector>

namespace gyre {

/// Reads the tables of one pack file into a pack, keeping every fault it finds.
class pack_words {
  public:
    /// Faults go to `errors`; what the pack leaves out comes from `base`, if any.
    pack_words(std::vector<pack_error>& errors, const pack* base) : errors_(errors), base_(base) {}

    /// Reads every table of `doc` into `out`.
    void read(const toml::table& doc, pack& out);

  private:
    std::vector<pack_error>& errors_;
    const pack* base_;
    std::map<std::string, angle_list, std::less<>> lists_;
    std::map<std::string, std::vector<field_value>, std::less<>> field_sets_;
    std::set<std::string, std::less<>> broken_; // attacks written with faults, named already

    // The places and kinds of faults.
    void fault(const toml::source_region& at, const std::string& key, std::string message);
    void fault(const toml::node& at, const std::string& key, std::string message);
    void unknown_keys(const toml::table& t, const std::string& key,
                      std::initializer_list<std::string_view> known);

    // Single values.
    std::optional<double> number(const toml::node& n, const std::string& key, double lo, double hi);
    std::optional<int> whole(const toml::node& n, const std::string& key, long long lo,
                             long long hi);
    std::optional<std::string> text(const toml::node& n, const std::string& key);
    const toml::node* need(const toml::table& t, std::string_view name, const std::string& key,
                           std::string_view what);

    // The tables.
    void read_info(const toml::table& doc, pack_info& info);
    void read_lists(const toml::table& doc);
    void read_field_sets(const toml::table& doc);
    std::optional<angle_list> read_angle_list(const toml::node& n, const std::string& key);
    std::optional<std::vector<double>> read_angles(const toml::node& n, const std::string& key);
    std::optional<std::vector<field_value>> read_fields(const toml::table& t,
                                                        const std::string& key, bool named_set);
    void read_attacks(const toml::table& doc, pack& out);
    std::optional<attack> read_attack(const toml::table& t, const std::string& key, int number);
    std::vector<moment> read_moments(const toml::array& a, const std::string& key);
    void read_ops(const toml::node& n, const std::string& key, std::vector<operation>& ops);
    void read_op(const toml::node& n, const std::string& key, std::vector<operation>& ops);
    void read_ring(const toml::table& t, const std::string& key, std::vector<operation>& ops);
    void read_launch(const toml::table& t, const std::string& key, std::vector<operation>& ops);
    void read_director(const toml::table& doc, pack& out);
    std::optional<std::size_t> resolve(pack& out, const toml::node& n, const std::string& key);
    void check_window(const pack& out);

    // The places of what the window check names: each attack's moments, by attack.
    std::vector<std::vector<toml::source_region>> moment_places_;
};

/// What a TOML value is, in words: "a string", "an integer", "a table".
std::string kind_words(const toml::node& n);

} // namespace gyre
