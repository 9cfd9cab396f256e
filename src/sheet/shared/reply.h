// The reply under construction: a JSON array of row objects, written straight
// to text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sheet/shared/huge_pages.h"

namespace quarnel::sheet {

// A small file can describe a huge reply (a long header text repeated in every
// row, or a cell far down and to the right that widens every row). The reply
// is refused beyond this size, far above any real netlist (a 100,000-wire
// sheet gives about 45 MiB) and below what the page can take: the web view
// delivered and parsed replies of up to 1 GiB in a fresh page, but a page
// that already held an earlier large reply (a re-import holds the rows of
// the first import) lost its process on the next one of 1 GiB, while every
// sequence of replies up to 512 MiB went through (`make bench-reply-limit`).
inline constexpr std::size_t kMaxReplyBytes = std::size_t{512} << 20;

// "Sheet too large: its rows exceed the reply limit of <N> MiB"
std::string reply_too_large_text(std::size_t limit = kMaxReplyBytes);

class Reply {
 public:
  Reply() { json_.push_back('['); }

  void reserve(std::size_t bytes) {
    json_.reserve(bytes < kMaxReplyBytes ? bytes : kMaxReplyBytes);
    advise_huge_pages(json_.data(), json_.capacity());
  }

  // The caller writes each row object into text(), led by a comma after the
  // first row, then counts it.
  void count_row() { ++rows_; }

  std::string& text() { return json_; }
  bool over_limit() const { return json_.size() > kMaxReplyBytes; }
  std::size_t rows() const { return rows_; }

  std::string finish() {
    json_.push_back(']');
    return std::move(json_);
  }

 private:
  std::string json_;
  std::size_t rows_ = 0;
};

}  // namespace quarnel::sheet
