#include "json_whitespace.h"

#include <cstring>

namespace quarnel {
namespace {

bool is_white_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

bool is_structural(char c) { return c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ','; }

}  // namespace

std::string without_json_white_space(std::string text) {
  // In place: what is kept never runs ahead of what is read.
  char* s = text.data();
  const std::size_t n = text.size();
  std::size_t out = 0;
  std::size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '"') {
      // A string as it is, up to its closing quote; a backslash takes the next byte with it.
      std::size_t end = i + 1;
      while (end < n && s[end] != '"') end += s[end] == '\\' ? 2 : 1;
      end = end < n ? end + 1 : n;
      std::memmove(s + out, s + i, end - i);
      out += end - i;
      i = end;
    } else if (is_white_space(c)) {
      const std::size_t start = i;
      while (i < n && is_white_space(s[i])) ++i;
      const bool beside_structure = out == 0 || i == n || is_structural(s[out - 1]) || is_structural(s[i]);
      if (!beside_structure) {
        std::memmove(s + out, s + start, i - start);
        out += i - start;
      }
    } else {
      s[out++] = c;
      ++i;
    }
  }
  text.resize(out);
  return text;
}

}  // namespace quarnel
