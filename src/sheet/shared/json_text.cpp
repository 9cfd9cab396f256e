#include "sheet/shared/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quarnel::sheet {

namespace {

// 0 for bytes that pass unchanged, else the character after the backslash
// ('u' for the \u00XX form).
constexpr char escape_of(unsigned char c) {
  switch (c) {
    case '"': return '"';
    case '\\': return '\\';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    default: return c < 0x20 ? 'u' : 0;
  }
}

struct EscapeTable {
  char entries[256];
  constexpr EscapeTable() : entries() {
    for (int c = 0; c < 256; ++c) entries[c] = escape_of(static_cast<unsigned char>(c));
  }
};
constexpr EscapeTable kEscapes;

}  // namespace

namespace {

// True when one of the eight bytes needs escaping: below 0x20, '"' or '\\'.
inline bool needs_escape(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  const auto has_zero = [&](std::uint64_t v) { return (v - ones) & ~v & highs; };
  const std::uint64_t control = (word - ones * 0x20) & ~word & highs;
  return (control | has_zero(word ^ (ones * '"')) | has_zero(word ^ (ones * '\\'))) != 0;
}

}  // namespace

char* write_json_string(char* out, std::string_view text) {
  *out++ = '"';
  std::size_t i = 0;
  // Most texts need no escape at all: copy them eight bytes at a time.
  while (text.size() - i >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (needs_escape(word)) break;
    std::memcpy(out, &word, 8);
    out += 8;
    i += 8;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const char escape = kEscapes.entries[static_cast<unsigned char>(c)];
    if (escape == 0) {
      *out++ = c;
      continue;
    }
    *out++ = '\\';
    *out++ = escape;
    if (escape == 'u') {
      static constexpr char kHex[] = "0123456789abcdef";
      const unsigned char byte = static_cast<unsigned char>(c);
      *out++ = '0';
      *out++ = '0';
      *out++ = kHex[byte >> 4];
      *out++ = kHex[byte & 0xF];
    }
  }
  *out++ = '"';
  return out;
}

void append_json_string(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.resize(start + json_string_room(text.size()));
  char* const end = write_json_string(out.data() + start, text);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

std::size_t json_string_length(std::string_view text) {
  std::size_t length = text.size() + 2;
  for (const char c : text) {
    const char escape = kEscapes.entries[static_cast<unsigned char>(c)];
    if (escape != 0) length += escape == 'u' ? 5 : 1;
  }
  return length;
}

namespace {

// Whole numbers (counts, cavity numbers) are the common case; printing them
// as integers is far cheaper. Below 2^53 every integer is exact.
bool is_plain_integer(double value) {
  return std::fabs(value) < 9007199254740992.0 && value == std::trunc(value) && !(value == 0 && std::signbit(value));
}

}  // namespace

std::size_t json_integer_length(double value) {
  if (!is_plain_integer(value)) return 0;
  std::int64_t rest = static_cast<std::int64_t>(value);
  std::size_t length = rest < 0 ? 2 : 1;
  while (rest >= 10 || rest <= -10) {
    rest /= 10;
    ++length;
  }
  return length;
}

void append_json_number(std::string& out, double value) {
  // Plain digits where a script would print them (100000, not 1e+05); the
  // exponent form only for very large and very small magnitudes.
  char buffer[64];
  const double magnitude = std::fabs(value);
  if (is_plain_integer(value)) {
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    out.append(buffer, result.ptr);
    return;
  }
  const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e21);
  const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::string plain_decimal_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The longest plain form of a double (near 5e-324) is about 330 characters.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

}  // namespace quarnel::sheet
