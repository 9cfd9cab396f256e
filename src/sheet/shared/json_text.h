// JSON text pieces: escaped strings and numbers.
#pragma once

#include <string>
#include <string_view>

namespace quarnel::sheet {

// Appends `text` (valid UTF-8) as a JSON string, quotes included.
void append_json_string(std::string& out, std::string_view text);

// The same into raw memory with json_string_room(text.size()) bytes free;
// gives the end of what it wrote.
char* write_json_string(char* out, std::string_view text);

// The most a text of `size` bytes takes as a JSON string (every byte \u00XX).
constexpr std::size_t json_string_room(std::size_t size) { return 6 * size + 2; }

// Length of `text` once written by append_json_string.
std::size_t json_string_length(std::string_view text);

// Appends a finite number in its shortest round-trip form, in plain notation
// from 1e-7 to below 1e21 (as scripts print numbers), with an exponent beyond.
void append_json_number(std::string& out, double value);

// The length of what append_json_number writes for a whole number below
// 2^53 in magnitude; 0 for any other number.
std::size_t json_integer_length(double value);

// The shortest decimal text that reads back as `value`, in plain positional
// notation (no exponent, no fraction for whole values); "NaN", "inf", "-inf"
// for non-finite values.
std::string plain_decimal_text(double value);

}  // namespace quarnel::sheet
