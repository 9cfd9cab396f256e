#pragma once

#include <string>
#include <string_view>

#include "cells.h"
#include "common/result.h"

namespace quarnel::sheet {

// Reads the first sheet of an .xlsx workbook into the JSON text of its rows.
Result<std::string> read_workbook_rows(std::string_view path);

// The rows of a sheet's used range: headers from its first row, one row
// object per further row.
Result<std::string> write_used_range_rows(const CellGrid& grid);

std::string empty_sheet_error();

}  // namespace quarnel::sheet
