#pragma once
// `parse_spreadsheet`: the rows of a .csv file or of an .xlsx workbook's first
// sheet as JSON text, or the reader's error text.

#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel {

Result<std::string> read_spreadsheet(std::string_view path);

}  // namespace quarnel
