/*
 * Reads a command's named arguments from the call payload, one key at a time, and turns every
 * mismatch into the full rejection text shown to the page. Lookup goes from `find` (which catches
 * a bytes payload and missing keys) through `require` or `optional_value` (which treats an
 * explicit null as absent) to the typed getters, which check the JSON kind and the numeric range.
 * `describe_json_value` names whatever value was found inside those texts.
 */
#include "calls/call_args.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quarnel {

namespace {

using nlohmann::json;

// Shortest text that reads back as the same number, never in exponent form,
// with ".0" when it would otherwise look like a whole number.
std::string float_text(double value) {
  // Fixed notation spells out every digit with no exponent, so values of extreme magnitude need
  // hundreds of characters.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  // Only finite values get the suffix: 2.0 prints as "2" and becomes "2.0", 1.5 stays "1.5", and
  // infinities and NaN keep the text `to_chars` gives them.
  if (std::isfinite(value) && text.find('.') == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string describe_json_value(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case json::value_t::number_float:
      return "floating point `" + float_text(value.get<double>()) + "`";
    case json::value_t::string:
      // `dump` writes the string quoted and escaped as JSON, so a value a gives `string "a"`.
      return "string " + value.dump();
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    default:
      return "unknown value";
  }
}

Error ArgReader::reject(std::string_view key, std::string_view detail) const {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command_).append("`: ").append(detail);
  return failure(std::move(text));
}

// A key "limit" holding 1.5 for command c gives: invalid args `limit` for command `c`: invalid
// type: floating point `1.5`, expected u32.
Error ArgReader::wrong_type(std::string_view key, const json& found, std::string_view expected) const {
  std::string detail = "invalid type: " + describe_json_value(found) + ", expected ";
  detail.append(expected);
  return reject(key, detail);
}

// Every key lookup fails on a bytes payload, so a command that expects named keys rejects binary
// calls at its first getter.
Result<const json*> ArgReader::find(std::string_view key) const {
  if (std::holds_alternative<RawBytes>(args_)) {
    std::string detail = "command ";
    detail.append(command_).append(" expected a value for key ").append(key).append(
        " but the IPC call used a bytes payload");
    return reject(key, detail);
  }
  const json& object = std::get<json>(args_);
  // Arguments that are not an object (null, an array) make every key absent. Optional getters then
  // give nothing, and required ones report a missing key.
  if (!object.is_object()) return static_cast<const json*>(nullptr);
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

Result<const json*> ArgReader::require(std::string_view key) const {
  auto found = find(key);
  // Passes the bytes-payload error on unchanged.
  if (!found) return found;
  if (found.value() == nullptr) {
    std::string detail = "command ";
    detail.append(command_).append(" missing required key ").append(key);
    return reject(key, detail);
  }
  return found;
}

Result<const json*> ArgReader::optional_value(std::string_view key) const {
  auto found = find(key);
  // An explicit null counts as absent for optional keys, the same as a missing key.
  if (found && found.value() && found.value()->is_null()) return static_cast<const json*>(nullptr);
  return found;
}

Result<std::string> ArgReader::string(std::string_view key) const {
  auto found = require(key);
  // The error text is copied into a Result of the getter's own type.
  if (!found) return Error{found.error()};
  const json& value = *found.value();
  if (!value.is_string()) return wrong_type(key, value, "a string");
  return value.get<std::string>();
}

Result<std::optional<std::string>> ArgReader::optional_string(std::string_view key) const {
  auto found = optional_value(key);
  if (!found) return Error{found.error()};
  if (!found.value()) return std::optional<std::string>();
  if (!found.value()->is_string()) return wrong_type(key, *found.value(), "a string");
  return std::optional<std::string>(found.value()->get<std::string>());
}

Result<std::optional<bool>> ArgReader::optional_bool(std::string_view key) const {
  auto found = optional_value(key);
  if (!found) return Error{found.error()};
  if (!found.value()) return std::optional<bool>();
  if (!found.value()->is_boolean()) return wrong_type(key, *found.value(), "a boolean");
  return std::optional<bool>(found.value()->get<bool>());
}

Result<std::optional<std::int32_t>> ArgReader::optional_i32(std::string_view key) const {
  auto found = optional_value(key);
  if (!found) return Error{found.error()};
  if (!found.value()) return std::optional<std::int32_t>();
  const json& value = *found.value();
  // The unsigned branch needs only the upper bound, while the signed branch checks both. An
  // unsigned 2147483648 is rejected and -5 is accepted. A whole float such as 3.0 is not
  // `number_integer`, so it is rejected as floating point `3.0`.
  bool whole = value.is_number_integer() &&
               (value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<std::int32_t>::max()}
                    : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                          value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
  if (!whole) return wrong_type(key, value, "i32");
  return std::optional<std::int32_t>(static_cast<std::int32_t>(value.get<std::int64_t>()));
}

Result<std::optional<std::uint32_t>> ArgReader::optional_u32(std::string_view key) const {
  auto found = optional_value(key);
  if (!found) return Error{found.error()};
  if (!found.value()) return std::optional<std::uint32_t>();
  const json& value = *found.value();
  // Negative integers fail the signed branch: -1 is rejected with "integer `-1`, expected u32".
  bool whole = value.is_number_integer() &&
               (value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()
                                           : value.get<std::int64_t>() >= 0 &&
                                                 value.get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max());
  if (!whole) return wrong_type(key, value, "u32");
  return std::optional<std::uint32_t>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
}

// `require` runs first, so an absent key reports "missing required key" rather than a type error.
Result<std::uint32_t> ArgReader::u32(std::string_view key) const {
  auto found = require(key);
  if (!found) return Error{found.error()};
  auto value = optional_u32(key);
  if (!value) return Error{value.error()};
  // Reached when the key exists but holds null. The constructed null JSON makes the text read
  // "invalid type: null, expected u32".
  if (!value.value()) return wrong_type(key, nullptr, "u32");
  return *value.value();
}

// An empty sequence gives an empty list. A single non-string element rejects the whole list, and
// the text describes that element rather than the sequence.
Result<std::vector<std::string>> ArgReader::string_list(std::string_view key) const {
  auto found = require(key);
  if (!found) return Error{found.error()};
  const json& value = *found.value();
  if (!value.is_array()) return wrong_type(key, value, "a sequence");
  std::vector<std::string> items;
  items.reserve(value.size());
  for (const json& item : value) {
    if (!item.is_string()) return wrong_type(key, item, "a string");
    items.push_back(item.get<std::string>());
  }
  return items;
}

}  // namespace quarnel
