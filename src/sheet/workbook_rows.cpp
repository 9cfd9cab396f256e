/*
 * Turns the first worksheet of an .xlsx workbook into the JSON rows of the reply.
 * read_workbook_rows opens the file and refuses password-protected workbooks. It then reads the
 * archive's structure, styles, shared strings and the first sheet's cells into a CellGrid, in that
 * order, because the cell reader takes the styles and fills a grid that already holds the shared
 * strings. write_used_range_rows takes the headers from the first row of the grid and bounds the
 * reply size before writing. It then writes one object per later row through Reply.
 */
#include "workbook_rows.h"

#include <algorithm>

#include "compound_document.h"
#include "file_handle.h"
#include "json_text.h"
#include "reply.h"
#include "row_layout.h"
#include "styles.h"
#include "workbook_structure.h"
#include "worksheet_cells.h"
#include "zip_archive.h"

namespace quarnel::sheet {

namespace {

// Longest JSON text of a shortest round-trip double.
constexpr std::size_t kNumberTextBytes = 24;

// An estimate of a cell value's JSON bytes, used only to size the reply buffer; shared-string
// lengths are computed once per index because many cells can point at the same string.
std::size_t value_length_estimate(const StoredCell& cell, const CellGrid& grid,
                                  const std::vector<std::size_t>& shared_lengths) {
  switch (cell.kind) {
    case CellKind::SharedText:
      return shared_lengths[cell.shared];
    case CellKind::InlineText:
      return json_string_length(std::string_view(grid.text).substr(cell.text.offset, cell.text.length));
    case CellKind::DateTime:
      return kNumberTextBytes + 2;
    default:
      return kNumberTextBytes;
  }
}

}  // namespace

std::string empty_sheet_error() { return "Empty sheet"; }

Result<std::string> write_used_range_rows(const CellGrid& grid) {
  const auto& cells = grid.cells;
  if (cells.empty()) return Error{empty_sheet_error()};
  // The first and last rows come from the front and back cells, but the column span is found by
  // scanning every cell.
  std::uint32_t first_column = cells.front().column, last_column = first_column;
  for (const StoredCell& cell : cells) {
    first_column = std::min<std::uint32_t>(first_column, cell.column);
    last_column = std::max<std::uint32_t>(last_column, cell.column);
  }
  const std::uint32_t first_row = cells.front().row;
  const std::uint32_t last_row = cells.back().row;
  const std::size_t width = last_column - first_column + 1;

  // A header column with no cell keeps empty text, so all such columns share one member named by
  // the empty string.
  std::vector<std::string> headers(width);
  std::size_t next = 0;
  for (; next < cells.size() && cells[next].row == first_row; ++next)
    headers[cells[next].column - first_column] = cell_text(cells[next], grid);
  const RowLayout layout(headers);
  const auto& members = layout.members();

  // Every row has every member, so an empty row already costs this much; a
  // few cells far apart can make that enormous.
  const std::size_t rows = last_row - first_row;
  // The bytes of a row whose members are all null: two braces, four per null, the commas between
  // members, and each prefix. Members a and b give {"a":null,"b":null}, which is 19 bytes.
  std::size_t empty_row_bytes = 2 + members.size() * 4 + (members.size() - 1);
  for (const auto& member : members) empty_row_bytes += member.prefix.size();
  // Dividing rather than multiplying keeps this check from overflowing; rows leaves out the header
  // row.
  if (rows != 0 && empty_row_bytes > kMaxReplyBytes / rows) return Error{reply_too_large_text()};

  std::vector<std::size_t> shared_lengths(grid.shared.size());
  for (std::size_t i = 0; i < grid.shared.size(); ++i)
    shared_lengths[i] = json_string_length(grid.shared.at(i));
  // Two brackets, each row's empty cost plus a comma, then every data cell's value estimate;
  // reserve caps the total at the limit.
  std::size_t estimate = 2 + rows * (empty_row_bytes + 1);
  for (std::size_t i = next; i < cells.size(); ++i) estimate += value_length_estimate(cells[i], grid, shared_lengths);

  Reply reply;
  reply.reserve(estimate);
  std::string& out = reply.text();
  // Indexed by column minus first_column; only the current row's entries are set.
  std::vector<const StoredCell*> by_column(width, nullptr);
  for (std::uint32_t row = first_row + 1; row <= last_row; ++row) {
    const std::size_t row_start = next;
    for (; next < cells.size() && cells[next].row == row; ++next) by_column[cells[next].column - first_column] = &cells[next];
    reply.begin_row();
    for (const auto& member : members) {
      reply.begin_member(member.prefix);
      const StoredCell* cell = by_column[member.columns.back()];
      if (cell != nullptr) append_cell_value(out, *cell, grid);
      else out.append("null");
    }
    reply.end_row();
    // Clears only the entries this row set, so each row costs its number of cells rather than the
    // sheet width.
    for (std::size_t i = row_start; i < next; ++i) by_column[cells[i].column - first_column] = nullptr;
    // Checked after each whole row, so writing stops at most one row past the limit.
    if (reply.over_limit()) return Error{reply_too_large_text()};
  }
  return reply.finish();
}

Result<std::string> read_workbook_rows(std::string_view path) {
  auto file = FileHandle::open_read_only(path);
  if (!file) return Error{"I/O error: " + file.error().text};
  // The encryption check runs on the raw file before it goes to the zip reader; its I/O failures
  // get the same prefix as open failures.
  auto encrypted = is_encrypted_workbook(*file);
  if (!encrypted) return Error{"I/O error: " + encrypted.error().text};
  if (*encrypted) return Error{"Workbook is password protected"};

  auto archive = ZipArchive::open(std::move(*file));
  if (!archive) return archive.take_error();
  auto structure = read_workbook_structure(*archive);
  if (!structure) return structure.take_error();
  if (structure->sheets.empty()) return Error{"No sheets found"};
  const SheetEntry& first = structure->sheets.front();
  // A first sheet that is not a worksheet gives the same text as a sheet with no cells.
  if (!first.is_worksheet) return Error{empty_sheet_error()};

  auto styles = read_cell_styles(*archive, structure->styles_part);
  if (!styles) return styles.take_error();
  CellGrid grid;
  auto shared = read_shared_strings(*archive, structure->shared_strings_part);
  if (!shared) return shared.take_error();
  grid.shared = std::move(*shared);
  if (auto read = read_worksheet_cells(*archive, first.part, *styles, grid); !read) return read.take_error();
  return write_used_range_rows(grid);
}

}  // namespace quarnel::sheet
