/*
 * Parses A1-style cell references and row numbers into zero-based positions, checked against
 * kMaxColumns and kMaxRows. Column letters are read without regard to case, then the row digits
 * follow. A reference needs both parts, letters first, and each malformed shape gets its own error
 * text.
 */
#include "sheet/xlsx/cell_reference.h"

#include <string>

#include "sheet/xlsx/number_text.h"

namespace quarnel::sheet {

namespace {

Error out_of_range(std::string_view reference) {
  return Error{"Cell reference out of range: " + std::string(reference)};
}

}  // namespace

Result<CellPosition> parse_cell_reference(std::string_view reference) {
  if (reference.empty()) return Error{"Range is missing the expected column component."};
  std::size_t i = 0;
  std::uint32_t column = 0;
  for (; i < reference.size(); ++i) {
    const char c = reference[i];
    std::uint32_t letter;
    if (c >= 'A' && c <= 'Z') letter = static_cast<std::uint32_t>(c - 'A');
    else if (c >= 'a' && c <= 'z') letter = static_cast<std::uint32_t>(c - 'a');
    else break;
    // Bijective base 26: "AB" gives 1, then 1*26+2 = 28, stored as column 27; checking the limit
    // at each letter keeps the value from overflowing.
    column = column * 26 + letter + 1;
    if (column > kMaxColumns) return out_of_range(reference);
  }
  if (i == reference.size()) return Error{"Range is missing the expected row component."};
  const unsigned char next = static_cast<unsigned char>(reference[i]);
  if (i == 0 && next >= '0' && next <= '9')
    return Error{"Numeric character is not allowed for column name, got " + std::to_string(next)};
  if (!(next >= '0' && next <= '9')) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return Error{std::string("Expecting alphanumeric character, got ") + kHex[next >> 4] + kHex[next & 0xF]};
  }
  std::uint32_t row = 0;
  bool too_large = false;
  for (; i < reference.size(); ++i) {
    const char c = reference[i];
    if (c < '0' || c > '9') return Error{"Invalid cell reference: " + std::string(reference)};
    row = row * 10 + static_cast<std::uint32_t>(c - '0');
    // Clamping instead of returning lets a later non-digit still report the reference as invalid
    // rather than out of range.
    if (row > kMaxRows) {
      too_large = true;
      row = kMaxRows + 1;  // keeps reading the digits without overflow
    }
  }
  if (too_large || row == 0) return out_of_range(reference);
  // "C3" gives row 2, column 2; "C0" has already been refused as out of range.
  return CellPosition{row - 1, column - 1};
}

Result<std::uint32_t> parse_row_number(std::string_view text) {
  auto number = parse_unsigned(text);
  if (!number) return number.take_error();
  if (*number == 0 || *number > kMaxRows) return Error{"Cell reference out of range: " + std::string(text)};
  return static_cast<std::uint32_t>(*number - 1);
}

}  // namespace quarnel::sheet
