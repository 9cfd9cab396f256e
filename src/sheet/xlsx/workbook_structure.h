// The workbook's sheet list and the parts it points to, found through the
// package relationships.
#pragma once

#include <string>
#include <vector>

#include "common/result.h"
#include "sheet/xlsx/zip_archive.h"

namespace quarnel::sheet {

struct SheetEntry {
  std::string name;
  std::string part;   // path inside the archive
  bool is_worksheet;  // false for chart, dialog and macro sheets
};

struct WorkbookStructure {
  std::vector<SheetEntry> sheets;  // in the workbook's own order, hidden ones included
  std::string shared_strings_part;  // empty when the workbook has none
  std::string styles_part;          // empty when the workbook has none
};

Result<WorkbookStructure> read_workbook_structure(const ZipArchive& archive);

// A relationship target resolved against the folder of the part that names it.
std::string resolve_part_path(const std::string& source_part, const std::string& target);

}  // namespace quarnel::sheet
