// A1-style cell references of worksheet cells.
#pragma once

#include <cstdint>
#include <string_view>

#include "result.h"

namespace quarnel::sheet {

inline constexpr std::uint32_t kMaxColumns = 16384;    // A to XFD
inline constexpr std::uint32_t kMaxRows = 1048576;

struct CellPosition {
  std::uint32_t row;     // from 0
  std::uint32_t column;  // from 0
};

Result<CellPosition> parse_cell_reference(std::string_view reference);

// A row number (from 1) as the <row r="..."> attribute gives it, to an index.
Result<std::uint32_t> parse_row_number(std::string_view text);

}  // namespace quarnel::sheet
