/*
 * Turns a CSV file into the JSON text of its rows. The first record gives the headers that build a
 * RowLayout. Each later record that is not blank becomes one object, written straight into the
 * Reply. Every record is checked for UTF-8 first, and the first invalid field ends the read with
 * an error naming its record, line, field and byte. Once enough input shows how the reply grows,
 * it is given room for the whole file.
 */
#include "csv_rows.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <vector>

#include "csv_records.h"
#include "file_handle.h"
#include "json_text.h"
#include "reply.h"
#include "row_layout.h"
#include "utf8.h"

namespace quarnel::sheet {

namespace {

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first field of the record that is not valid UTF-8, as the error text.
std::optional<Error> utf8_error(const CsvRecords& records, std::uint64_t record_number) {
  // Usually the whole record is valid and no field ends inside a character.
  const std::string_view text = records.text();
  // Valid whole text can still hide a bad field: a field boundary just before a continuation byte
  // splits one character across two fields.
  if (is_valid_utf8(text)) {
    bool split = false;
    // The last field ends at the text's end, so only the boundaries before it are checked.
    for (std::size_t i = 0; i + 1 < records.field_count() && !split; ++i) {
      const std::size_t end = records.field_end(i);
      split = end < text.size() && is_continuation_byte(text[end]);
    }
    if (!split) return std::nullopt;
  }
  for (std::size_t i = 0; i < records.field_count(); ++i) {
    const std::string_view field = records.field(i);
    // The length of the field's valid prefix, reported as the byte index inside that field.
    const std::size_t valid = valid_utf8_prefix(field);
    if (valid == field.size()) continue;
    const std::string index = std::to_string(i);
    return Error{"CSV parse error: record " + std::to_string(record_number) + " (line " +
                 std::to_string(records.record_line()) + ", field: " + index + ", byte: " +
                 std::to_string(records.record_byte()) + "): invalid utf-8: invalid UTF-8 in field " +
                 index + " near byte index " + std::to_string(valid)};
  }
  return std::nullopt;
}

// A record with no fields counts as blank too.
bool is_blank_record(const CsvRecords& records) {
  for (std::size_t i = 0; i < records.field_count(); ++i)
    if (!is_blank_text(records.field(i))) return false;
  return true;
}

}  // namespace

Result<std::string> read_csv_rows(std::string_view path) {
  auto file = FileHandle::open_read_only(path);
  if (!file) return file.take_error();
  CsvRecords records(*file);

  // The first record is the header; an empty file finishes a reply with no rows.
  auto has_header = records.next();
  if (!has_header) return has_header.take_error();
  Reply reply;
  if (!*has_header) return reply.finish();
  // The header is record 0 in error texts, and data records count on from 1.
  if (auto error = utf8_error(records, 0)) return *error;
  std::vector<std::string> headers;
  for (std::size_t i = 0; i < records.field_count(); ++i) headers.emplace_back(records.field(i));
  const RowLayout layout(headers);

  struct stat info {};
  // Only a regular file has a size worth reserving for; pipes and other kinds skip the
  // reservation.
  const bool sized = fstat(file->get(), &info) == 0 && S_ISREG(info.st_mode);
  bool reserved = false;

  for (std::uint64_t record_number = 1;; ++record_number) {
    auto more = records.next();
    if (!more) return more.take_error();
    if (!*more) break;
    if (auto error = utf8_error(records, record_number)) return *error;
    // Blank records are skipped only after the UTF-8 check, so a bad byte in them still fails the
    // read.
    if (is_blank_record(records)) continue;

    // The row is written straight into the reply's memory, into room for
    // its longest possible form.
    std::size_t room = 3;
    // The room is 3 bytes for a leading comma and two braces, each member's prefix plus a comma,
    // and the escaped size of all field text plus two quotes per field.
    for (const auto& member : layout.members()) room += member.prefix.size() + 1;
    room += json_string_room(records.text().size()) + 2 * records.field_count();
    std::string& out = reply.text();
    const std::size_t start = out.size();
    // Growing to the full room first lets p write without bounds checks; the later resize trims
    // the text to the bytes written.
    out.resize(start + room);
    char* p = out.data() + start;
    if (reply.rows() != 0) *p++ = ',';
    *p++ = '{';
    bool first = true;
    for (const auto& member : layout.members()) {
      const std::int64_t column = RowLayout::source_column(member, records.field_count());
      // A negative column leaves the member out of this row's object.
      if (column < 0) continue;
      if (!first) *p++ = ',';
      first = false;
      std::memcpy(p, member.prefix.data(), member.prefix.size());
      p += member.prefix.size();
      p = write_json_string(p, records.field(static_cast<std::size_t>(column)));
    }
    *p++ = '}';
    out.resize(static_cast<std::size_t>(p - out.data()));
    reply.count_row();
    // The limit is checked after each row is written, so the text can pass it by one row before
    // the error.
    if (reply.over_limit()) return Error{reply_too_large_text()};

    // Once the first rows show how the reply grows with the input, size it
    // for the whole file so that it is not copied while it grows.
    if (!reserved && sized && records.record_byte() > (1u << 16)) {
      reserved = true;
      // With 100,000 reply bytes for 80,000 input bytes, the ratio is 1.25, and a 10,000,000-byte
      // file reserves 1.25 × 1.1 × 10,000,000 + 4096 = 13,754,096 bytes.
      const double ratio = static_cast<double>(reply.text().size()) / static_cast<double>(records.record_byte());
      reply.reserve(static_cast<std::size_t>(ratio * 1.1 * static_cast<double>(info.st_size)) + 4096);
    }
  }
  return reply.finish();
}

}  // namespace quarnel::sheet
