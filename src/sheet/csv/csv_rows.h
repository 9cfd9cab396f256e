#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel::sheet {

// Reads a CSV file (first record = headers) into the JSON text of its rows.
Result<std::string> read_csv_rows(std::string_view path);

}  // namespace quarnel::sheet
