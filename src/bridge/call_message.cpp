/*
 * Parses one bridge message text into a CommandCall. Lone UTF-16 surrogate escapes inside JSON
 * strings are rewritten first so the strict parser accepts the text. The object must then carry
 * string "cmd" and "invokeKey" members. Args, object options and a pair of 32-bit reply slot ids
 * are taken when present.
 */
#include "bridge/call_message.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "common/hex_code_unit.h"

namespace quarnel {

namespace {

using nlohmann::json;

// The code unit of the escape "\uXXXX" at `at`, or -1.
long escape_at(std::string_view text, std::size_t at) {
  // Six characters are needed: the backslash, the "u" and four for hex_code_unit.
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  return hex_code_unit(text, at + 2);
}

bool is_high_surrogate(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A reply slot id as the bridge script draws it: a 32-bit unsigned integer.
std::optional<std::uint32_t> slot_id(const json& message, const char* name) {
  auto id = message.find(name);
  if (id == message.end() || !id->is_number_unsigned()) return std::nullopt;
  const auto value = id->get<std::uint64_t>();
  // Ids above 32 bits are refused rather than truncated.
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::string replace_lone_surrogate_escapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Only escapes inside string literals are touched. Escapes are consumed whole below, so an
  // escaped quote never reaches the quote checks and cannot flip this flag.
  bool in_string = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (!in_string) {
      if (c == '"') in_string = true;
      out.push_back(c);
      ++i;
      continue;
    }
    if (c == '"') {
      in_string = false;
      out.push_back(c);
      ++i;
      continue;
    }
    // A backslash at the very end is copied as it is and left to the parser.
    if (c != '\\' || i + 1 >= text.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    const long unit = escape_at(text, i);
    if (unit < 0) {
      out.append(text.substr(i, 2));  // another escape, or a broken one for the parser to refuse
      i += 2;
      continue;
    }
    // A high surrogate followed at once by a low one is a valid pair, and all twelve characters
    // are kept. escape_at gives -1 past the end, which is not a low surrogate.
    if (is_high_surrogate(unit) && is_low_surrogate(escape_at(text, i + 6))) {
      out.append(text.substr(i, 12));
      i += 12;
      continue;
    }
    if (is_high_surrogate(unit) || is_low_surrogate(unit)) out.append("\\ufffd");
    else out.append(text.substr(i, 6));
    i += 6;
  }
  return out;
}

std::optional<CommandCall> call_from_message_text(std::string_view text) {
  // The non-throwing parse gives a discarded value on bad text, which then fails is_object.
  json message = json::parse(replace_lone_surrogate_escapes(text), nullptr, false);
  if (!message.is_object()) return std::nullopt;
  auto cmd = message.find("cmd");
  auto key = message.find("invokeKey");
  if (cmd == message.end() || !cmd->is_string() || key == message.end() || !key->is_string()) return std::nullopt;
  CommandCall call;
  call.name = cmd->get<std::string>();
  call.invoke_key = key->get<std::string>();
  // Args are kept whatever their JSON type; options only when they are an object.
  if (auto args = message.find("args"); args != message.end()) call.args = std::move(*args);
  if (auto options = message.find("options"); options != message.end() && options->is_object()) {
    call.options = std::move(*options);
  }
  auto callback = slot_id(message, "callback");
  auto error = slot_id(message, "error");
  // Slots are set only when both ids are valid; one id alone leaves the call without slots.
  if (callback && error) call.slots = ReplySlots{*callback, *error};
  return call;
}

}  // namespace quarnel
