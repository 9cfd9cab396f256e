// UTF-8 rules shared by the CSV and the workbook paths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel::sheet {

// Length in bytes of the longest valid UTF-8 start of `text` (equal to
// text.size() when the whole text is valid). Overlong forms, surrogates and
// code points above U+10FFFF are invalid.
std::size_t valid_utf8_prefix(std::string_view text);

inline bool is_valid_utf8(std::string_view text) {
  return valid_utf8_prefix(text) == text.size();
}

// Appends the UTF-8 form of a code point (which must be a Unicode scalar value).
void append_utf8(std::string& out, char32_t code_point);

// True when the code point has the Unicode White_Space property.
bool is_white_space(char32_t code_point);

// True when `text` (valid UTF-8) is empty or made only of White_Space characters.
bool is_blank_text(std::string_view text);

}  // namespace quarnel::sheet
