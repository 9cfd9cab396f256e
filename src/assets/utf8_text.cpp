#include "utf8_text.h"

#include <cstdint>
#include <cstring>

namespace quarnel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the well-formed sequence that starts at the non-ASCII byte at
// `at`, or 0; `prefix` gets the length of its maximal subpart (what one
// replacement stands for). The second byte's bounds leave out overlong forms,
// surrogates and code points above U+10FFFF.
std::size_t sequence_length(std::string_view s, std::size_t at, std::size_t* prefix) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(at);
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    need = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 3;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    *prefix = 1;
    return 0;
  }
  std::size_t j = at + 1;
  std::size_t got = 0;
  while (got < need && j < s.size()) {
    const unsigned char c = byte(j);
    if (c < (got == 0 ? lo : 0x80) || c > (got == 0 ? hi : 0xBF)) break;
    ++j;
    ++got;
  }
  *prefix = j - at;
  return got == need ? j - at : 0;
}

// Where the first ill-formed sequence at or after `i` starts, or the size.
std::size_t well_formed_until(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  while (i < n) {
    // A whole file is mostly ASCII: step over it eight bytes at a time.
    while (n - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t prefix = 0;
    const std::size_t length = sequence_length(s, i, &prefix);
    if (length == 0) return i;
    i += length;
  }
  return n;
}

}  // namespace

std::string utf8_lossy(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  for (;;) {
    const std::size_t bad = well_formed_until(s, i);
    out.append(s.substr(i, bad - i));
    if (bad == s.size()) return out;
    std::size_t prefix = 0;
    sequence_length(s, bad, &prefix);
    out += kReplacement;  // one replacement for the maximal subpart
    i = bad + prefix;
  }
}

bool is_utf8(std::string_view bytes) { return well_formed_until(bytes, 0) == bytes.size(); }

std::string utf8_lossy(std::string&& bytes) {
  // Well-formed bytes, as nearly every file is, are the text itself: no copy.
  if (is_utf8(bytes)) return std::move(bytes);
  return utf8_lossy(std::string_view(bytes));
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int h = hex_value(text[i + 1]), l = hex_value(text[i + 2]);
      if (h >= 0 && l >= 0) {
        out += static_cast<char>(h * 16 + l);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace quarnel
