// The reader behind the command is the spreadsheet subsystem.

#include "commands/read_spreadsheet.h"

#include "sheet/sheet.h"

namespace quarnel {

Result<std::string> read_spreadsheet(std::string_view path) {
  return sheet::parse_spreadsheet(path);
}

}  // namespace quarnel
