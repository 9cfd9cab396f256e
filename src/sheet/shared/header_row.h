// Which of a sheet's first rows is its header: spreadsheets exported from
// harness tools often start with a title and a date above it.
#pragma once

#include <cstddef>
#include <span>

namespace quarnel::sheet {

// The header is looked for among this many rows from the top.
inline constexpr std::size_t kHeaderSearchRows = 20;

// Given the number of set cells of each of the first rows (at most
// kHeaderSearchRows), the index of the first row that has at least half as
// many set cells as the fullest of them; 0 for no rows. Rows above it are no
// data.
std::size_t header_row_index(std::span<const std::size_t> set_cells);

}  // namespace quarnel::sheet
