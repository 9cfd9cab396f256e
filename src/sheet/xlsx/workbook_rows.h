#pragma once

#include <string>
#include <string_view>

#include "sheet/xlsx/cells.h"
#include "sheet/shared/reply.h"
#include "common/result.h"

namespace quarnel::sheet {

// Reads the first sheet of an .xlsx workbook into the JSON text of its rows.
Result<std::string> read_workbook_rows(std::string_view path);

// The rows of a sheet's used range: headers from its first row, one row
// object per further row; refused once the reply would pass `limit` bytes,
// before or while the rows are written.
Result<std::string> write_used_range_rows(const CellGrid& grid, std::size_t limit = kMaxReplyBytes);

std::string empty_sheet_error();

}  // namespace quarnel::sheet
