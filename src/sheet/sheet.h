// The spreadsheet reader: a .csv file or the first sheet of an .xlsx workbook
// into the JSON text of its rows, each an object keyed by header text with its
// members in ascending byte order of their names.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel::sheet {

// The reader is chosen by the file name's extension before the file is opened.
// The result is the JSON array text, or the error text for the user.
Result<std::string> parse_spreadsheet(std::string_view path);

}  // namespace quarnel::sheet
