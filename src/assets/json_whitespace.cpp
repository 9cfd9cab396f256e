#include "json_whitespace.h"

#include <array>

namespace quarnel {
namespace {

enum : unsigned char { kOther, kWhiteSpace, kStructural };

constexpr std::array<unsigned char, 256> kKinds = [] {
  std::array<unsigned char, 256> kinds{};
  for (unsigned char c : {' ', '\n', '\r', '\t'}) kinds[c] = kWhiteSpace;
  for (unsigned char c : {'{', '}', '[', ']', ':', ','}) kinds[c] = kStructural;
  return kinds;
}();

unsigned char kind(char c) { return kKinds[static_cast<unsigned char>(c)]; }

}  // namespace

std::string without_json_white_space(std::string text) {
  // In place: what is kept never runs ahead of what is read.
  char* s = text.data();
  const std::size_t n = text.size();
  std::size_t out = 0;
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i++];
    if (c == '"') {
      // A string as it is, up to its closing quote; a backslash takes the next byte with it.
      s[out++] = c;
      while (i < n) {
        const char d = s[i++];
        s[out++] = d;
        if (d == '"') break;
        if (d == '\\' && i < n) s[out++] = s[i++];
      }
    } else if (kind(c) == kWhiteSpace) {
      const std::size_t start = i - 1;
      while (i < n && kind(s[i]) == kWhiteSpace) ++i;
      const bool beside_structure = out == 0 || i == n || kind(s[out - 1]) == kStructural || kind(s[i]) == kStructural;
      if (!beside_structure) {
        for (std::size_t k = start; k < i; ++k) s[out++] = s[k];
      }
    } else {
      s[out++] = c;
    }
  }
  text.resize(out);
  return text;
}

}  // namespace quarnel
