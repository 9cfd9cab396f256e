#pragma once
// Decoding of named call arguments, with the rejection texts the page sees:
// "invalid args `<key>` for command `<cmd>`: <detail>".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "calls/command_call.h"
#include "common/result.h"

namespace quarnel {

// How the texts name a JSON value of the wrong kind: "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"a\"", "sequence", "map".
std::string describe_json_value(const nlohmann::json& value);

// Reads the arguments of one command; every getter gives the value or the
// complete rejection text. Keys that are not asked for are never looked at.
class ArgReader {
 public:
  ArgReader(std::string_view command, const CallArgs& args) : command_(command), args_(args) {}

  Result<std::string> string(std::string_view key) const;
  Result<std::optional<std::string>> optional_string(std::string_view key) const;
  Result<std::optional<bool>> optional_bool(std::string_view key) const;
  Result<std::optional<std::int32_t>> optional_i32(std::string_view key) const;
  Result<std::optional<std::uint32_t>> optional_u32(std::string_view key) const;
  Result<std::uint32_t> u32(std::string_view key) const;
  Result<std::vector<std::string>> string_list(std::string_view key) const;
  // The raw value of an optional key (absent and null give nullptr), for nested shapes.
  Result<const nlohmann::json*> optional_value(std::string_view key) const;

  // A rejection for `key` with a detail of its own.
  Error reject(std::string_view key, std::string_view detail) const;
  Error wrong_type(std::string_view key, const nlohmann::json& found, std::string_view expected) const;

 private:
  // nullptr when the key is absent; an error only for a bytes payload.
  Result<const nlohmann::json*> find(std::string_view key) const;
  Result<const nlohmann::json*> require(std::string_view key) const;

  std::string_view command_;
  const CallArgs& args_;
};

}  // namespace quarnel
