/*
 * Builds the members of a reply row by sorting column indices by header text and grouping equal
 * texts into one member. Each member's JSON-quoted name and colon are rendered once here, so
 * writing a row only copies the prefix. Headers b, a, b give member a with columns [1] and member
 * b with columns [0, 2].
 */
#include "sheet/shared/row_layout.h"

#include <algorithm>
#include <numeric>

#include "sheet/shared/json_text.h"

namespace quarnel::sheet {

RowLayout::RowLayout(const std::vector<std::string>& headers) : header_count_(headers.size()) {
  std::vector<std::uint32_t> order(headers.size());
  std::iota(order.begin(), order.end(), 0u);
  // std::string compares with char_traits<char>, which orders bytes as unsigned.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return headers[a] < headers[b]; });
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::string& name = headers[order[k]];
    // Sorting puts equal names next to each other, so comparing with the previous entry finds each
    // new member.
    if (k == 0 || name != headers[order[k - 1]]) {
      Member member;
      append_json_string(member.prefix, name);
      member.prefix.push_back(':');
      members_.push_back(std::move(member));
    }
    members_.back().columns.push_back(order[k]);  // stable sort keeps them ascending
  }
}

}  // namespace quarnel::sheet
