// The cells of a worksheet that hold a value, kept compactly until the used
// range is known, and their two conversions: `cell_text` (as a header) and
// the JSON value (in a data row).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/xlsx/shared_strings.h"

namespace quarnel::sheet {

enum class CellKind : std::uint8_t { Number, DateTime, SharedText, InlineText, Boolean, ErrorValue };

inline constexpr std::array<std::string_view, 8> kErrorValues = {
    "#DIV/0!", "#N/A", "#NAME?", "#NULL!", "#NUM!", "#REF!", "#VALUE!", "#DATA!"};

struct StoredCell {
  std::uint32_t row;
  std::uint16_t column;
  CellKind kind;
  std::uint8_t small;  // Boolean: 0 or 1; ErrorValue: index in kErrorValues
  union {
    double number;       // Number, DateTime (the serial number)
    std::uint32_t shared;  // SharedText: index in the table
    struct {
      std::uint32_t offset, length;  // InlineText: bytes in CellGrid::text
    } text;
  };
};
static_assert(sizeof(StoredCell) == 16);

struct CellGrid {
  std::vector<StoredCell> cells;  // in row order, then column order
  std::string text;               // inline texts back to back
  SharedStrings shared;
};

// The text of a header cell (the empty text for a cell without value).
std::string cell_text(const StoredCell& cell, const CellGrid& grid);

// Whether the cell's value is set: not the empty text, 0, not-a-number or false.
bool is_set_cell(const StoredCell& cell, const CellGrid& grid);

// Appends the JSON value of a data cell; a non-finite number becomes null.
void append_cell_value(std::string& out, const StoredCell& cell, const CellGrid& grid);

}  // namespace quarnel::sheet
