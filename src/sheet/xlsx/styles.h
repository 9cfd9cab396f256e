// The cell formats of a workbook, as far as they matter here: which of them
// show a number as a date, a time or a duration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "sheet/xlsx/zip_archive.h"

namespace quarnel::sheet {

class CellStyles {
 public:
  CellStyles() = default;
  explicit CellStyles(std::vector<bool> date_time) : date_time_(std::move(date_time)) {}

  // Style index `s` of a cell; unknown indexes show plain numbers.
  bool is_date_time(std::uint64_t s) const { return s < date_time_.size() && date_time_[s]; }

 private:
  std::vector<bool> date_time_;
};

// An empty part name gives styles without dates.
Result<CellStyles> read_cell_styles(const ZipArchive& archive, const std::string& part);

}  // namespace quarnel::sheet
