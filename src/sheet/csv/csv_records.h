// Splits a CSV byte stream into records of text fields: comma delimiter,
// double-quote quoting with doubled quotes, CR, LF or CR LF ending a record,
// empty lines yielding nothing, a leading UTF-8 byte-order mark skipped.
// Fields are raw bytes; checking their encoding is the caller's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/shared/file_handle.h"
#include "common/result.h"

namespace quarnel::sheet {

inline constexpr std::size_t kCsvReadBufferBytes = 8192;

// A record's fields: all of them back to back in one text, field i ending
// at ends[i].
class CsvFields {
 public:
  CsvFields(std::string_view text, std::span<const std::size_t> ends) : text_(text), ends_(ends) {}

  std::size_t field_count() const { return ends_.size(); }
  std::string_view field(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return text_.substr(start, ends_[i] - start);
  }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
  std::span<const std::size_t> ends_;
};

// A record kept beyond the reader's next step.
struct CsvRecord {
  std::string text;
  std::vector<std::size_t> ends;
  CsvFields fields() const { return CsvFields(text, ends); }
};

class CsvRecords {
 public:
  // `source` gives the next bytes of the stream into a buffer (0 at the end).
  explicit CsvRecords(const FileHandle& file) : file_(file) {}

  // True with a record, false at the end of the stream; or the read error.
  Result<bool> next();

  std::size_t field_count() const { return field_ends_.size(); }
  std::string_view field(std::size_t i) const { return fields().field(i); }

  CsvFields fields() const { return CsvFields(text_, field_ends_); }
  CsvRecord record() const { return {text_, field_ends_}; }

  // All fields back to back, and where field i ends in that text.
  std::string_view text() const { return text_; }
  std::size_t field_end(std::size_t i) const { return field_ends_[i]; }

  // Where the current record starts: line from 1, byte offset from 0 in the file.
  std::uint64_t record_line() const { return record_line_; }
  std::uint64_t record_byte() const { return record_byte_; }

 private:
  enum class State { RecordStart, FieldStart, Unquoted, Quoted, AfterQuote };

  Result<bool> refill();
  void end_field() { field_ends_.push_back(text_.size()); }

  const FileHandle& file_;
  char buffer_[kCsvReadBufferBytes];
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  std::uint64_t buffer_offset_ = 0;  // file offset of buffer_[0]
  bool started_ = false;
  bool at_end_ = false;
  bool last_was_cr_ = false;
  std::uint64_t line_ = 1;

  std::string text_;
  std::vector<std::size_t> field_ends_;
  std::uint64_t record_line_ = 0;
  std::uint64_t record_byte_ = 0;
};

}  // namespace quarnel::sheet
