#pragma once
// Errors as values: a Result holds either the value or the error text that
// reaches the user unchanged.

#include <string>
#include <utility>
#include <variant>

namespace quarnel {

struct Error {
  std::string text;
};

template <typename T = std::monostate>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const std::string& error() const { return std::get<1>(state_).text; }
  // Hands the error on to a caller whose Result holds another type.
  Error take_error() { return std::move(std::get<1>(state_)); }

 private:
  std::variant<T, Error> state_;
};

// For steps that give nothing but may fail.
using Status = Result<>;

inline Status success() { return std::monostate{}; }
inline Error failure(std::string text) { return Error{std::move(text)}; }

}  // namespace quarnel
