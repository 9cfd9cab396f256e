// The members of every reply row: the distinct header texts in ascending byte
// order, each with the columns that carry it. A repeated header takes the
// rightmost of its columns that a row reaches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarnel::sheet {

class RowLayout {
 public:
  struct Member {
    std::string prefix;                  // the name as a JSON string, then ':'
    std::vector<std::uint32_t> columns;  // ascending
  };

  RowLayout() = default;
  explicit RowLayout(const std::vector<std::string>& headers);

  const std::vector<Member>& members() const { return members_; }
  std::size_t header_count() const { return header_count_; }

  // The column whose value the member takes in a row of `width` columns, or
  // -1 when the row does not reach any of the member's columns.
  static std::int64_t source_column(const Member& member, std::size_t width) {
    const auto& columns = member.columns;
    if (columns.back() < width) return columns.back();
    for (std::size_t k = columns.size() - 1; k-- > 0;)
      if (columns[k] < width) return columns[k];
    return -1;
  }

 private:
  std::vector<Member> members_;
  std::size_t header_count_ = 0;
};

}  // namespace quarnel::sheet
