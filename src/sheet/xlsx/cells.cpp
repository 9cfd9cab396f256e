/*
 * Turns a stored cell into its plain text, its set-or-not test and its JSON value. All three
 * resolve text through text_of, which gives a view into the grid's shared table or inline buffer,
 * or a static literal for booleans and errors.
 */
#include "sheet/xlsx/cells.h"

#include <cmath>

#include "sheet/shared/json_text.h"

namespace quarnel::sheet {

namespace {

// Number and DateTime fall to the default and give the empty view, so each caller formats those
// kinds itself first.
std::string_view text_of(const StoredCell& cell, const CellGrid& grid) {
  switch (cell.kind) {
    case CellKind::SharedText:
      return grid.shared.at(cell.shared);
    case CellKind::InlineText:
      return std::string_view(grid.text).substr(cell.text.offset, cell.text.length);
    case CellKind::Boolean:
      return cell.small ? "true" : "false";
    case CellKind::ErrorValue:
      return kErrorValues[cell.small];
    default:
      return {};
  }
}

}  // namespace

std::string cell_text(const StoredCell& cell, const CellGrid& grid) {
  if (cell.kind == CellKind::Number || cell.kind == CellKind::DateTime) return plain_decimal_text(cell.number);
  return std::string(text_of(cell, grid));
}

bool is_set_cell(const StoredCell& cell, const CellGrid& grid) {
  switch (cell.kind) {
    case CellKind::Number:
      // Infinities count as set; only 0 and not-a-number count as unset.
      return cell.number != 0 && !std::isnan(cell.number);
    case CellKind::DateTime:  // its value is a text
    case CellKind::ErrorValue:
      return true;
    case CellKind::Boolean:
      return cell.small != 0;
    default:
      return !text_of(cell, grid).empty();
  }
}

void append_cell_value(std::string& out, const StoredCell& cell, const CellGrid& grid) {
  switch (cell.kind) {
    case CellKind::Number:
      if (std::isfinite(cell.number)) append_json_number(out, cell.number);
      else out.append("null");
      return;
    case CellKind::DateTime:
      append_json_string(out, plain_decimal_text(cell.number));
      return;
    case CellKind::Boolean:
      out.append(cell.small ? "true" : "false");
      return;
    case CellKind::SharedText:
      // The shared table already holds each text as escaped JSON, so it is copied, not escaped
      // again for every cell.
      out.append(grid.shared.json_at(cell.shared));
      return;
    default:
      append_json_string(out, text_of(cell, grid));
      return;
  }
}

}  // namespace quarnel::sheet
