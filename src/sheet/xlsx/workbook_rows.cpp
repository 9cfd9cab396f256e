#include "sheet/xlsx/workbook_rows.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <span>
#include <system_error>
#include <thread>

#include "sheet/xlsx/compound_document.h"
#include "sheet/shared/file_handle.h"
#include "sheet/shared/header_row.h"
#include "sheet/shared/huge_pages.h"
#include "sheet/shared/json_text.h"
#include "sheet/shared/reply.h"
#include "sheet/shared/row_layout.h"
#include "sheet/xlsx/styles.h"
#include "sheet/xlsx/workbook_structure.h"
#include "sheet/xlsx/worksheet_cells.h"
#include "sheet/xlsx/zip_archive.h"

namespace quarnel::sheet {

namespace {

// Room for the text of a number with a fraction when sizing the reply (a
// longer one sends the rest of its span to a text of its own).
constexpr std::size_t kNumberTextBytes = 24;

// The bytes of a cell's value in the reply: `least` is never more than what
// is written; `usual` is exact for texts and whole numbers, and room for the
// usual text of other numbers.
struct ValueBytes {
  std::size_t least, usual;
};

ValueBytes value_bytes(const StoredCell& cell, const CellGrid& grid, const std::vector<std::size_t>& shared_lengths) {
  switch (cell.kind) {
    case CellKind::SharedText:
      return {shared_lengths[cell.shared], shared_lengths[cell.shared]};
    case CellKind::InlineText: {
      const std::size_t length =
          json_string_length(std::string_view(grid.text).substr(cell.text.offset, cell.text.length));
      return {length, length};
    }
    case CellKind::DateTime:
      return {3, kNumberTextBytes + 2};
    case CellKind::Boolean:
      return {cell.small ? 4u : 5u, 5};
    case CellKind::ErrorValue:
      return {kErrorValues[cell.small].size() + 2, kErrorValues[cell.small].size() + 2};
    default:
      if (const std::size_t length = json_integer_length(cell.number); length != 0) return {length, length};
      return {1, kNumberTextBytes};
  }
}

// What the spans have written so far, together: every writer stops once the
// reply is past the limit, so a crafted sheet cannot make them write far
// beyond it (a few bytes of shared-string references stand for megabytes).
class ReplyBudget {
 public:
  explicit ReplyBudget(std::size_t limit, std::size_t start) : limit_(limit), written_(start) {}

  // Adds what a writer wrote since it last reported; false once over the limit.
  bool add(std::size_t bytes) {
    if (written_.fetch_add(bytes, std::memory_order_relaxed) + bytes > limit_) over_.store(true);
    return !over_.load(std::memory_order_relaxed);
  }
  void stop() { over_.store(true); }
  bool over() const { return over_.load(); }

 private:
  std::size_t limit_;
  std::atomic<std::size_t> written_;
  std::atomic<bool> over_{false};
};

struct RowSpan {
  std::uint32_t first_row, last_row;  // inclusive
  std::size_t first_cell, end_cell;   // the cells of those rows
};

// Where a span's text goes: straight into its slot of the reply, sized from
// the span's usual bytes, while it fits; the rest of a span that outgrows its
// slot (long numbers) goes into a text of its own.
struct SpanOutput {
  char* slot = nullptr;
  std::size_t room = 0;
  std::size_t used = 0;
  std::string spill;

  void put(std::string_view text) {
    if (spill.empty() && text.size() <= room - used) {
      std::memcpy(slot + used, text.data(), text.size());
      used += text.size();
    } else {
      spill.append(text);
    }
  }
  std::size_t size() const { return used + spill.size(); }
};

// Writes the row objects of `span`, separated by commas; stops early (false)
// once the budget is spent.
bool write_rows(SpanOutput& output, const RowSpan& span, const CellGrid& grid, const RowLayout& layout,
                std::uint32_t first_column, std::size_t width, ReplyBudget& budget) {
  // Rows are made in a small text that stays in the cache and handed on in
  // steps of this many bytes, when the shared counter is touched too.
  constexpr std::size_t kReportBytes = 1 << 16;
  std::string out;
  out.reserve(2 * kReportBytes);
  const auto hand_on = [&] {
    output.put(out);
    const bool within = budget.add(out.size());
    out.clear();
    return within;
  };
  const auto& cells = grid.cells;
  std::vector<const StoredCell*> by_column(width, nullptr);
  std::size_t next = span.first_cell;
  for (std::uint32_t row = span.first_row; row <= span.last_row; ++row) {
    const std::size_t row_start = next;
    for (; next < span.end_cell && cells[next].row == row; ++next)
      by_column[cells[next].column - first_column] = &cells[next];
    if (row != span.first_row) out.push_back(',');
    out.push_back('{');
    bool first = true;
    for (const auto& member : layout.members()) {
      if (!first) out.push_back(',');
      first = false;
      out.append(member.prefix);
      // Every row is as wide as the range: the rightmost column of a name wins.
      const StoredCell* cell = by_column[member.columns.back()];
      if (cell != nullptr) append_cell_value(out, *cell, grid);
      else out.append("null");
      // Checked per value: one row of a wide sheet can be large by itself.
      if (out.size() >= kReportBytes && !hand_on()) return false;
    }
    out.push_back('}');
    for (std::size_t i = row_start; i < next; ++i) by_column[cells[i].column - first_column] = nullptr;
  }
  return hand_on();
}

// Rows are written in parallel spans of about this many cells.
constexpr std::size_t kCellsPerSpan = 1 << 18;
constexpr std::size_t kMaxSpans = 8;

// The index of the header row's first cell: title rows above the header are
// left out, and the range is that of the rows from the header down.
std::size_t header_start(const std::vector<StoredCell>& cells, const CellGrid& grid) {
  const std::uint32_t top = cells.front().row;
  std::size_t set_cells[kHeaderSearchRows] = {};
  std::size_t rows = 0;
  for (std::size_t i = 0; i < cells.size() && cells[i].row - top < kHeaderSearchRows; ++i) {
    rows = cells[i].row - top + 1;
    set_cells[cells[i].row - top] += is_set_cell(cells[i], grid);
  }
  const std::uint32_t header = top + static_cast<std::uint32_t>(header_row_index(std::span(set_cells, rows)));
  std::size_t start = 0;
  while (cells[start].row < header) ++start;
  return start;
}

Result<std::string> write_rows_within(const CellGrid& grid, std::size_t limit) {
  const auto& cells = grid.cells;
  if (cells.empty()) return Error{empty_sheet_error()};
  const std::size_t header_cell = header_start(cells, grid);
  std::uint32_t first_column = cells[header_cell].column, last_column = first_column;
  for (std::size_t i = header_cell; i < cells.size(); ++i) {
    first_column = std::min<std::uint32_t>(first_column, cells[i].column);
    last_column = std::max<std::uint32_t>(last_column, cells[i].column);
  }
  const std::uint32_t first_row = cells[header_cell].row;
  const std::uint32_t last_row = cells.back().row;
  const std::size_t width = last_column - first_column + 1;

  std::vector<std::string> headers(width);
  std::size_t data_start = header_cell;
  for (; data_start < cells.size() && cells[data_start].row == first_row; ++data_start)
    headers[cells[data_start].column - first_column] = cell_text(cells[data_start], grid);
  const RowLayout layout(headers);
  const auto& members = layout.members();
  const std::size_t rows = last_row - first_row;
  if (rows == 0) return std::string("[]");

  // Every row has every member, so an empty row already costs this much; a
  // few cells far apart can make that enormous.
  std::size_t empty_row_bytes = 2 + members.size() * 4 + (members.size() - 1);
  for (const auto& member : members) empty_row_bytes += member.prefix.size();
  if (empty_row_bytes > limit / rows) return Error{reply_too_large_text(limit)};

  // Split the data rows into spans of whole rows with about equal cell counts.
  const std::size_t data_cells = cells.size() - data_start;
  const std::size_t span_count = std::clamp<std::size_t>(data_cells / kCellsPerSpan, 1, kMaxSpans);
  std::vector<RowSpan> spans;
  std::size_t cell = data_start;
  std::uint32_t row = first_row + 1;
  for (std::size_t k = 0; k < span_count && row <= last_row; ++k) {
    std::uint32_t end_row = last_row;
    if (k + 1 < span_count) {
      const std::size_t split = data_start + data_cells * (k + 1) / span_count;
      if (split < cells.size()) end_row = cells[split].row > row ? cells[split].row - 1 : row;
    }
    const std::size_t span_start = cell;
    while (cell < cells.size() && cells[cell].row <= end_row) ++cell;
    spans.push_back({row, end_row, span_start, cell});
    row = end_row + 1;
  }

  // The size of each span, known before anything is written: its empty rows,
  // each written cell's value in place of a null. When even the least of it
  // passes the limit, nothing is written at all.
  std::vector<std::size_t> shared_lengths(grid.shared.size());
  for (std::size_t i = 0; i < grid.shared.size(); ++i) shared_lengths[i] = grid.shared.json_at(i).size();
  std::vector<bool> written_column(width, false);
  for (const auto& member : members) written_column[member.columns.back()] = true;
  std::vector<ValueBytes> span_bytes(spans.size());
  std::size_t least_total = 2 + spans.size() - 1, usual_total = least_total;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const RowSpan& span = spans[k];
    const std::size_t empty_rows = (span.last_row - span.first_row + 1) * (empty_row_bytes + 1) - 1;
    ValueBytes bytes{empty_rows, empty_rows};
    for (std::size_t i = span.first_cell; i < span.end_cell; ++i) {
      if (!written_column[cells[i].column - first_column]) continue;
      const ValueBytes value = value_bytes(cells[i], grid, shared_lengths);
      bytes.least += value.least - 4;
      bytes.usual += value.usual - 4;
    }
    span_bytes[k] = bytes;
    least_total += bytes.least;
    usual_total += bytes.usual;
    if (least_total > limit) return Error{reply_too_large_text(limit)};
  }

  // When the usual size fits, the spans write into their slots of the reply
  // itself, which is then closed up; else into texts of their own.
  const std::size_t separators = 2 + spans.size() - 1;
  std::string reply;
  std::vector<SpanOutput> outputs(spans.size());
  if (usual_total <= limit) {
    reply.reserve(usual_total);
    advise_huge_pages(reply.data(), reply.capacity());
    reply.resize(usual_total);
    std::size_t offset = 1;
    for (std::size_t k = 0; k < spans.size(); ++k) {
      outputs[k].slot = reply.data() + offset;
      outputs[k].room = span_bytes[k].usual;
      offset += span_bytes[k].usual + 1;
    }
  }
  ReplyBudget budget(limit, separators);
  const auto write_span = [&](std::size_t k) noexcept {
    try {
      if (outputs[k].room == 0) outputs[k].spill.reserve(span_bytes[k].least);
      write_rows(outputs[k], spans[k], grid, layout, first_column, width, budget);
    } catch (...) {  // out of memory: the reply cannot be had
      budget.stop();
      std::string().swap(outputs[k].spill);
    }
  };
  {
    // Joined when the block ends, however it ends.
    std::vector<std::jthread> threads;
    threads.reserve(spans.size());
    for (std::size_t k = 1; k < spans.size(); ++k) {
      try {
        threads.emplace_back(write_span, k);
      } catch (const std::system_error&) {
        write_span(k);  // no thread to be had: write it here
      }
    }
    write_span(0);
  }
  if (budget.over()) return Error{reply_too_large_text(limit)};

  std::size_t total = separators;
  bool spilled = false;
  for (const auto& output : outputs) {
    total += output.size();
    spilled = spilled || !output.spill.empty();
  }
  if (total > limit) return Error{reply_too_large_text(limit)};
  if (!spilled && !reply.empty()) {
    // Each span moves down to where the one before it ended.
    char* end = reply.data();
    *end++ = '[';
    for (std::size_t k = 0; k < outputs.size(); ++k) {
      if (k != 0) *end++ = ',';
      std::memmove(end, outputs[k].slot, outputs[k].used);
      end += outputs[k].used;
    }
    *end++ = ']';
    reply.resize(static_cast<std::size_t>(end - reply.data()));
    return reply;
  }
  std::string joined;
  joined.reserve(total);
  advise_huge_pages(joined.data(), joined.capacity());
  joined.push_back('[');
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    if (k != 0) joined.push_back(',');
    joined.append(outputs[k].slot, outputs[k].used);
    joined.append(outputs[k].spill);
    std::string().swap(outputs[k].spill);  // give each span back as soon as it is copied
  }
  joined.push_back(']');
  return joined;
}

}  // namespace

std::string empty_sheet_error() { return "Empty sheet"; }

Result<std::string> write_used_range_rows(const CellGrid& grid, std::size_t limit) {
  try {
    return write_rows_within(grid, limit);
  } catch (const std::bad_alloc&) {
    // Every writer has been joined by now; the memory is given back.
    return Error{reply_too_large_text(limit)};
  }
}

Result<std::string> read_workbook_rows(std::string_view path) {
  auto file = FileHandle::open_read_only(path);
  // A FIFO or device has one text whatever the file's extension.
  if (!file) return file.error() == not_a_regular_file_text() ? file.take_error() : Error{"I/O error: " + file.error()};
  auto encrypted = is_encrypted_workbook(*file);
  if (!encrypted) return Error{"I/O error: " + encrypted.error()};
  if (*encrypted) return Error{"Workbook is password protected"};

  auto archive = ZipArchive::open(std::move(*file));
  if (!archive) return archive.take_error();
  auto structure = read_workbook_structure(*archive);
  if (!structure) return structure.take_error();
  if (structure->sheets.empty()) return Error{"No sheets found"};
  const SheetEntry& first = structure->sheets.front();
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
