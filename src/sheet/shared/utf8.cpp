/*
 * Validates and encodes UTF-8, and detects text made only of Unicode white space. decode_sequence
 * is the shared check for one multi-byte sequence: valid_utf8_prefix uses it to find where valid
 * text ends, and is_blank_text uses it to read non-ASCII characters. Both functions handle ASCII
 * bytes directly, without calling it.
 */
#include "sheet/shared/utf8.h"

#include <cstring>

namespace quarnel::sheet {

namespace {

// Decodes one sequence at text[i] (a lead byte >= 0x80). Gives its length, or
// 0 when the sequence is invalid or cut short.
std::size_t decode_sequence(std::string_view text, std::size_t i, char32_t& code_point) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length;
  char32_t minimum;
  // Lead bytes C0, C1 and F5 and above can only start overlong or too-large forms, so they fall to
  // the else branch; a continuation byte (80 to BF) in lead position goes there too.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, code_point = lead & 0x07;
  } else {
    return 0;
  }
  // Cut short: fewer bytes remain than the lead byte announces.
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (next & 0x3F);
  }
  // Overlong and too-large forms fail here: E0 80 80 decodes to 0, below 0x800, and F4 90 80 80
  // decodes to 0x110000, above U+10FFFF.
  if (code_point < minimum || code_point > 0x10FFFF) return 0;
  // An encoded surrogate such as ED A0 80 (U+D800) is invalid.
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return 0;
  return length;
}

}  // namespace

std::size_t valid_utf8_prefix(std::string_view text) {
  std::size_t i = 0;
  const std::size_t size = text.size();
  while (i < size) {
    // Eight ASCII bytes at a time: the common case for netlists.
    if (size - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      // No byte has its top bit set, so all eight are ASCII; otherwise the bytes are taken one at
      // a time from i.
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t code_point;
    const std::size_t length = decode_sequence(text, i, code_point);
    // The result points at the first byte of the bad sequence: "ab" followed by a lone C3 gives 2.
    if (length == 0) return i;
    i += length;
  }
  return size;
}

// Chooses 1 to 4 bytes by magnitude; U+00E9 gives C3 A9.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool is_white_space(char32_t cp) {
  // ASCII white space is tab, line feed, vertical tab, form feed and carriage return (0x09 to
  // 0x0D), plus space.
  if (cp <= 0x20) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D);
  switch (cp) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

bool is_blank_text(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if (!is_white_space(lead)) return false;
      ++i;
      continue;
    }
    char32_t code_point;
    const std::size_t length = decode_sequence(text, i, code_point);
    // An invalid sequence counts as not blank; empty text skips the loop and is blank.
    if (length == 0 || !is_white_space(code_point)) return false;
    i += length;
  }
  return true;
}

}  // namespace quarnel::sheet
