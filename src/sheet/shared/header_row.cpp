/*
 * Picks the first row that has at least half as many set cells as the fullest row; counts 1, 2, 6,
 * 5 give row 2.
 */
#include "sheet/shared/header_row.h"

#include <algorithm>

namespace quarnel::sheet {

std::size_t header_row_index(std::span<const std::size_t> set_cells) {
  if (set_cells.empty()) return 0;
  const std::size_t fullest = *std::max_element(set_cells.begin(), set_cells.end());
  std::size_t row = 0;
  while (2 * set_cells[row] < fullest) ++row;
  return row;
}

}  // namespace quarnel::sheet
