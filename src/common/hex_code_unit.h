#pragma once
// Four hexadecimal digits as one UTF-16 code unit, as the escapes of JSON
// ("\uXXXX") and of OOXML ("_xXXXX_") write them.

#include <string_view>

namespace quarnel {

// The value of the four digits at text[at], or -1 when they are not four
// hexadecimal digits.
inline long hex_code_unit(std::string_view text, std::size_t at) {
  if (at > text.size() || text.size() - at < 4) return -1;
  long unit = 0;
  for (std::size_t k = at; k < at + 4; ++k) {
    const char c = text[k];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

}  // namespace quarnel
