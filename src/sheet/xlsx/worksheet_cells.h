// Reads the cells that hold a value from a worksheet part.
#pragma once

#include <string>

#include "sheet/xlsx/cells.h"
#include "common/result.h"
#include "sheet/xlsx/styles.h"
#include "sheet/xlsx/zip_archive.h"

namespace quarnel::sheet {

// `grid.shared` must already hold the workbook's shared strings. Gives the
// cells in row, then column order (a later cell at the same place wins).
Status read_worksheet_cells(const ZipArchive& archive, const std::string& part, const CellStyles& styles,
                            CellGrid& grid);

// The same from an XML stream (tests, fuzzing).
Status read_worksheet_cells(XmlReader& xml, const CellStyles& styles, CellGrid& grid);

}  // namespace quarnel::sheet
