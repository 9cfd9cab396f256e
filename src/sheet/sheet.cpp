/*
 * Chooses the reader from the file name's extension before any file is opened, so an unknown
 * extension fails with no I/O and its error names the extension.
 */
#include "sheet/sheet.h"

#include "sheet/csv/csv_rows.h"
#include "sheet/file_kind.h"
#include "sheet/xlsx/workbook_rows.h"

namespace quarnel::sheet {

Result<std::string> parse_spreadsheet(std::string_view path) {
  const std::string_view extension = extension_of(path);
  switch (file_kind_of_extension(extension)) {
    case FileKind::Workbook:
      return read_workbook_rows(path);
    case FileKind::Csv:
      return read_csv_rows(path);
    case FileKind::Unsupported:
      break;
  }
  return Error{"Unsupported file extension: " + std::string(extension)};
}

}  // namespace quarnel::sheet
