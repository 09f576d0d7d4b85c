#pragma once
// The outcome of a call that can fail: its value, or one line that says why not.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace gyre {

/// Why a call failed, as one line for the player (without the program's name in front).
struct failure {
    std::string reason; ///< for example "cannot open a window: no display"
};

/// A T, or the failure that stood in its way.
template <class T> class [[nodiscard]] result {
  public:
    /// Succeeds with `value`.
    result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    /// Fails with `why`.
    result(failure why) : state_(std::in_place_index<1>, std::move(why)) {}

    /// Whether there is a value.
    bool ok() const { return state_.index() == 0; }
    /// Whether there is a value.
    explicit operator bool() const { return ok(); }

    /// The value; only when ok().
    T& value() & { return std::get<0>(state_); }
    /// The value; only when ok().
    const T& value() const& { return std::get<0>(state_); }
    /// The value, moved out; only when ok().
    T&& value() && { return std::get<0>(std::move(state_)); }
    /// The value; only when ok().
    T& operator*() & { return value(); }
    /// The value; only when ok().
    const T& operator*() const& { return value(); }
    /// A member of the value; only when ok().
    T* operator->() { return &value(); }
    /// A member of the value; only when ok().
    const T* operator->() const { return &value(); }

    /// Why it failed; only when !ok().
    const std::string& error() const { return std::get<1>(state_).reason; }

  private:
    std::variant<T, failure> state_;
};

/// A call that gives nothing back but can fail.
template <> class [[nodiscard]] result<void> {
  public:
    /// Succeeds.
    result() = default;
    /// Fails with `why`.
    result(failure why) : failure_(std::move(why)) {}

    /// Whether it worked.
    bool ok() const { return !failure_; }
    /// Whether it worked.
    explicit operator bool() const { return ok(); }
    /// Why it failed; only when !ok().
    const std::string& error() const { return failure_->reason; }

  private:
    std::optional<failure> failure_;
};

} // namespace gyre
