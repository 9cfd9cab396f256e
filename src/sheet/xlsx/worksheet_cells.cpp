/*
 * Reads a worksheet's XML into a CellGrid. WorksheetReader follows the depths of sheetData, the
 * current row, the current cell and its <v> element, so elements count only at the nesting where
 * they are expected. start_row and start_cell fix each position, either from the r attribute or by
 * following the previous one. Text events then fill the value, and the end of the cell turns it
 * into a StoredCell appended to grid.cells; its text, if any, goes into grid.text. grid.shared
 * must be filled beforehand, because shared indexes are checked against it.
 */
#include "sheet/xlsx/worksheet_cells.h"

#include <algorithm>

#include "sheet/shared/huge_pages.h"
#include "sheet/xlsx/cell_reference.h"
#include "sheet/xlsx/number_text.h"
#include "sheet/xlsx/ooxml_text.h"

namespace quarnel::sheet {

namespace {

enum class CellType { Number, Shared, Boolean, ErrorValue, FormulaText, InlineText, DateText };

// A missing t attribute, like t="n", means a number. Any value other than the seven known ones
// fails the sheet.
Result<CellType> cell_type_of(std::string_view t, bool present) {
  if (!present || t == "n") return CellType::Number;
  if (t == "s") return CellType::Shared;
  if (t == "b") return CellType::Boolean;
  if (t == "e") return CellType::ErrorValue;
  if (t == "str") return CellType::FormulaText;
  if (t == "inlineStr") return CellType::InlineText;
  if (t == "d") return CellType::DateText;
  return Error{"Unknown cell 't' attribute: \"" + std::string(t) + "\""};
}

class WorksheetReader {
 public:
  WorksheetReader(XmlReader& xml, const CellStyles& styles, CellGrid& grid)
      : xml_(xml), styles_(styles), grid_(grid) {}

  Status run();

 private:
  Status start_row();
  Status start_cell();
  Status finish_cell();
  void store_text(std::string& text, bool unescape);

  XmlReader& xml_;
  const CellStyles& styles_;
  CellGrid& grid_;

  // Each depth below stays zero while the reader is outside that element. A real element's depth
  // is at least 1, so zero can never match one.
  std::size_t sheet_data_depth_ = 0;
  std::size_t row_depth_ = 0;
  std::size_t cell_depth_ = 0;
  std::size_t value_depth_ = 0;  // inside <v>
  std::uint32_t row_ = 0;
  std::uint32_t next_column_ = 0;
  bool any_row_ = false;

  CellPosition cell_{};
  CellType type_ = CellType::Number;
  std::uint64_t style_ = 0;
  bool has_value_ = false;
  bool has_inline_ = false;
  std::string value_;
  std::string inline_;
  RichTextCollector inline_collector_;
  bool in_inline_ = false;
  // Cleared as soon as a cell does not come strictly after the one before it, so the sort at the
  // end runs only when it is needed.
  bool sorted_ = true;
};

Status WorksheetReader::run() {
  for (;;) {
    switch (xml_.next()) {
      case XmlReader::Event::Failed:
        return Error{xml_.error()};
      case XmlReader::Event::End:
        // Sorts by row, then column, because write_used_range_rows walks the cells grouped row by
        // row. The stable sort keeps cells at the same position in the order they were read.
        if (!sorted_) {
          std::stable_sort(grid_.cells.begin(), grid_.cells.end(), [](const StoredCell& a, const StoredCell& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
          });
        }
        return success();
      case XmlReader::Event::StartElement: {
        const std::size_t depth = xml_.depth();
        // Inside a cell, only its direct children <v> and <is> matter. Everything inside <is> goes
        // to the rich-text collector until <is> ends.
        if (cell_depth_ != 0) {
          if (in_inline_) {
            inline_collector_.on_start(xml_);
          } else if (depth == cell_depth_ + 1) {
            const std::string_view name = xml_.name();
            if (is_name(name, "v")) {
              value_depth_ = depth;
              has_value_ = true;
              value_.clear();
            } else if (is_name(name, "is")) {
              in_inline_ = true;
              has_inline_ = true;
              inline_collector_.start(inline_, depth);
            }
          }
        } else if (row_depth_ != 0) {
          if (depth == row_depth_ + 1 && is_name(xml_.name(), "c")) {
            if (auto started = start_cell(); !started) return started;
          }
        } else if (sheet_data_depth_ != 0) {
          if (depth == sheet_data_depth_ + 1 && is_name(xml_.name(), "row")) {
            if (auto started = start_row(); !started) return started;
          }
        } else if (depth == 1) {
          if (!is_name(xml_.name(), "worksheet")) return Error{"Expecting 'worksheet' node"};
        } else if (depth == 2 && is_name(xml_.name(), "sheetData")) {
          sheet_data_depth_ = depth;
        }
        break;
      }
      case XmlReader::Event::Text:
        if (value_depth_ != 0) value_.append(xml_.text());
        else if (in_inline_) inline_collector_.on_text(xml_);
        break;
      case XmlReader::Event::EndElement: {
        const std::size_t depth = xml_.depth() + 1;  // of the element that ended
        if (in_inline_) {
          // The <is> element itself has ended when the depth equals the one the collector was
          // started at; ends at greater depths belong to its contents.
          if (depth == inline_collector_.depth()) in_inline_ = false;
          else inline_collector_.on_end(xml_);
        } else if (depth == value_depth_) {
          value_depth_ = 0;
        } else if (depth == cell_depth_) {
          cell_depth_ = 0;
          if (auto finished = finish_cell(); !finished) return finished;
        } else if (depth == row_depth_) {
          row_depth_ = 0;
        } else if (depth == sheet_data_depth_) {
          sheet_data_depth_ = 0;
        }
        break;
      }
    }
  }
}

Status WorksheetReader::start_row() {
  row_depth_ = xml_.depth();
  bool has_number = false;
  const std::string_view number = xml_.attribute("r", &has_number);
  // A row without r follows the one before it, and a first row without r stays at index 0.
  // Example: after row index 4, such a row becomes 5. The error names the 1-based number of the
  // row that would be made.
  if (has_number) {
    auto row = parse_row_number(number);
    if (!row) return row.take_error();
    row_ = *row;
  } else if (any_row_) {
    if (row_ + 1 >= kMaxRows) return Error{"Cell reference out of range: row " + std::to_string(row_ + 2)};
    ++row_;
  }
  any_row_ = true;
  // Cells without r in this row start again from the first column.
  next_column_ = 0;
  return success();
}

Status WorksheetReader::start_cell() {
  cell_depth_ = xml_.depth();
  bool has_reference = false;
  const std::string_view reference = xml_.attribute("r", &has_reference);
  if (has_reference) {
    // The plain reference parser is tried first. The general parser runs only when the plain one
    // declines, and its error fails the read.
    if (!parse_plain_cell_reference(reference, cell_)) {
      auto position = parse_cell_reference(reference);
      if (!position) return position.take_error();
      cell_ = *position;
    }
  } else {
    if (next_column_ >= kMaxColumns) return Error{"Cell reference out of range: column " + std::to_string(next_column_ + 1)};
    cell_ = {row_, next_column_};
  }
  // A later cell without r follows this one: after r="C5" (column index 2), the next such cell
  // gets column index 3 in the same row.
  next_column_ = cell_.column + 1;

  bool has_type = false;
  const std::string_view t = xml_.attribute("t", &has_type);
  auto type = cell_type_of(t, has_type);
  if (!type) return type.take_error();
  type_ = *type;

  style_ = 0;
  // The style is read only for numbers, since only numbers are checked against date-time formats
  // in finish_cell.
  if (type_ == CellType::Number) {
    bool has_style = false;
    const std::string_view s = xml_.attribute("s", &has_style);
    if (has_style) {
      auto style = parse_unsigned(s);
      if (!style) return style.take_error();
      style_ = *style;
    }
  }
  has_value_ = false;
  has_inline_ = false;
  std::string_view value;
  // When take_text_element yields the text of a <v> here, the value is set at once; otherwise a
  // <v> is gathered through the Text events in run.
  if (xml_.take_text_element("v", value)) {
    has_value_ = true;
    value_.assign(value);
  }
  return success();
}

// Appends the text to the grid's single text buffer. The last cell, which the caller must already
// have added, records the text's offset and length in that buffer.
void WorksheetReader::store_text(std::string& text, bool unescape) {
  if (unescape) unescape_ooxml_text(text);
  StoredCell& cell = grid_.cells.back();
  cell.kind = CellKind::InlineText;
  cell.text.offset = static_cast<std::uint32_t>(grid_.text.size());
  cell.text.length = static_cast<std::uint32_t>(text.size());
  grid_.text.append(text);
}

Status WorksheetReader::finish_cell() {
  // Only cells with a value are kept; the others do not widen the range.
  const bool has_text = type_ == CellType::InlineText ? (has_inline_ || has_value_) : has_value_;
  if (!has_text) return success();
  // An empty <v> drops numbers, shared indexes, booleans and errors, while the text kinds are kept
  // as empty texts.
  if (value_.empty() && (type_ == CellType::Number || type_ == CellType::Shared || type_ == CellType::Boolean ||
                         type_ == CellType::ErrorValue))
    return success();

  if (!grid_.cells.empty()) {
    const StoredCell& last = grid_.cells.back();
    // A cell at the same position as the last one also clears sorted_, so duplicates go through
    // the stable sort.
    if (cell_.row < last.row || (cell_.row == last.row && cell_.column <= last.column)) sorted_ = false;
  }
  grid_.cells.emplace_back();
  StoredCell& cell = grid_.cells.back();
  cell.row = cell_.row;
  cell.column = static_cast<std::uint16_t>(cell_.column);
  cell.small = 0;

  switch (type_) {
    case CellType::Number: {
      auto number = parse_float(value_);
      if (!number) return number.take_error();
      cell.kind = styles_.is_date_time(style_) ? CellKind::DateTime : CellKind::Number;
      cell.number = *number;
      break;
    }
    case CellType::Shared: {
      auto index = parse_unsigned(value_);
      if (!index) return index.take_error();
      // Checked here so that later uses of the index, such as the reply's table of shared lengths,
      // stay within grid.shared.
      if (*index >= grid_.shared.size())
        return Error{"Shared string index out of range: " + std::to_string(*index)};
      cell.kind = CellKind::SharedText;
      cell.shared = static_cast<std::uint32_t>(*index);
      break;
    }
    case CellType::Boolean:
      // Only 1, true, 0 and false are accepted. small holds 1 for true and stays 0 for false.
      if (value_ == "1" || value_ == "true") {
        cell.small = 1;
      } else if (value_ != "0" && value_ != "false") {
        return Error{"Unrecognized cell:boolean: " + value_};
      }
      cell.kind = CellKind::Boolean;
      break;
    case CellType::ErrorValue: {
      // small stores the error's index into kErrorValues, and its text is taken from there later.
      const auto found = std::find(kErrorValues.begin(), kErrorValues.end(), value_);
      if (found == kErrorValues.end()) return Error{"Unsupported cell error value '" + value_ + "'"};
      cell.kind = CellKind::ErrorValue;
      cell.small = static_cast<std::uint8_t>(found - kErrorValues.begin());
      break;
    }
    case CellType::InlineText:
      // For inline text, an <is> element takes precedence over a <v>.
      if (has_inline_) store_text(inline_, true);
      else store_text(value_, true);
      break;
    case CellType::FormulaText:
      store_text(value_, true);
      break;
    // Date texts are stored without OOXML unescaping, unlike the other text kinds.
    case CellType::DateText:
      store_text(value_, false);
      break;
  }
  return success();
}

}  // namespace

// Each call runs a fresh reader, so the depths, position and sort flag start over. Cells are
// appended to whatever the grid already holds.
Status read_worksheet_cells(XmlReader& xml, const CellStyles& styles, CellGrid& grid) {
  return WorksheetReader(xml, styles, grid).run();
}

Status read_worksheet_cells(const ZipArchive& archive, const std::string& part, const CellStyles& styles,
                            CellGrid& grid) {
  auto source = archive.open_part(part);
  if (!source) return source.take_error();
  // The smallest cell with a value, <c><v>1</v></c>, takes 15 bytes: room
  // for that many cells keeps the list from being copied while it grows.
  // Pages reserved but not written cost no memory.
  grid.cells.reserve(static_cast<std::size_t>(std::min((*source)->size_hint(), kMaxInflatedPartBytes) / 15));
  advise_huge_pages(grid.cells.data(), grid.cells.capacity() * sizeof(StoredCell));
  XmlReader xml(**source, part);
  return read_worksheet_cells(xml, styles, grid);
}

}  // namespace quarnel::sheet
