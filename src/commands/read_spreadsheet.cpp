// The reader behind the command is the spreadsheet subsystem.

#include "commands/read_spreadsheet.h"

#include "sheet/sheet.h"

namespace quarnel {

Result<std::string> read_spreadsheet(std::string_view path) {
  auto rows = sheet::parse_spreadsheet(path);
  if (!rows) return failure(rows.error().text);
  return std::move(rows.value());
}

}  // namespace quarnel
