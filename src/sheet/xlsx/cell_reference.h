// A1-style cell references of worksheet cells.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/result.h"

namespace quarnel::sheet {

inline constexpr std::uint32_t kMaxColumns = 16384;    // A to XFD
inline constexpr std::uint32_t kMaxRows = 1048576;

struct CellPosition {
  std::uint32_t row;     // from 0
  std::uint32_t column;  // from 0
};

Result<CellPosition> parse_cell_reference(std::string_view reference);

// The common case of the above, cheaply: upper-case letters then digits, in
// range. False for anything else (parse_cell_reference then tells why).
inline bool parse_plain_cell_reference(std::string_view reference, CellPosition& position) {
  std::size_t i = 0;
  std::uint32_t column = 0;
  while (i < reference.size() && i < 3 && reference[i] >= 'A' && reference[i] <= 'Z')
    column = column * 26 + static_cast<std::uint32_t>(reference[i++] - 'A' + 1);
  if (column == 0 || column > kMaxColumns) return false;
  const std::size_t digits = reference.size() - i;
  if (digits == 0 || digits > 7) return false;
  std::uint32_t row = 0;
  for (; i < reference.size(); ++i) {
    const char c = reference[i];
    if (c < '0' || c > '9') return false;
    row = row * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (row == 0 || row > kMaxRows) return false;
  position = {row - 1, column - 1};
  return true;
}

// A row number (from 1) as the <row r="..."> attribute gives it, to an index.
Result<std::uint32_t> parse_row_number(std::string_view text);

}  // namespace quarnel::sheet
