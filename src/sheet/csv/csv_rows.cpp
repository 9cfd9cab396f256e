#include "sheet/csv/csv_rows.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <vector>

#include "sheet/csv/csv_records.h"
#include "sheet/shared/file_handle.h"
#include "sheet/shared/header_row.h"
#include "sheet/shared/json_text.h"
#include "sheet/shared/reply.h"
#include "sheet/shared/row_layout.h"
#include "sheet/shared/utf8.h"

namespace quarnel::sheet {

namespace {

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first field of the record that is not valid UTF-8, as the error text.
std::optional<Error> utf8_error(const CsvRecords& records, std::uint64_t record_number) {
  // Usually the whole record is valid and no field ends inside a character.
  const std::string_view text = records.text();
  if (is_valid_utf8(text)) {
    bool split = false;
    for (std::size_t i = 0; i + 1 < records.field_count() && !split; ++i) {
      const std::size_t end = records.field_end(i);
      split = end < text.size() && is_continuation_byte(text[end]);
    }
    if (!split) return std::nullopt;
  }
  for (std::size_t i = 0; i < records.field_count(); ++i) {
    const std::string_view field = records.field(i);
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

bool is_blank_record(const CsvFields& fields) {
  for (std::size_t i = 0; i < fields.field_count(); ++i)
    if (!is_blank_text(fields.field(i))) return false;
  return true;
}

std::size_t set_field_count(const CsvFields& fields) {
  std::size_t set = 0;
  for (std::size_t i = 0; i < fields.field_count(); ++i) set += !fields.field(i).empty();
  return set;
}

// Writes the row of a data record straight into the reply's memory, into
// room for its longest possible form; a blank record gives no row.
void write_row(Reply& reply, const RowLayout& layout, const CsvFields& fields) {
  if (is_blank_record(fields)) return;
  std::size_t room = 3;
  for (const auto& member : layout.members()) room += member.prefix.size() + 1;
  room += json_string_room(fields.text().size()) + 2 * fields.field_count();
  std::string& out = reply.text();
  const std::size_t start = out.size();
  out.resize(start + room);
  char* p = out.data() + start;
  if (reply.rows() != 0) *p++ = ',';
  *p++ = '{';
  bool first = true;
  for (const auto& member : layout.members()) {
    const std::int64_t column = RowLayout::source_column(member, fields.field_count());
    if (column < 0) continue;
    if (!first) *p++ = ',';
    first = false;
    std::memcpy(p, member.prefix.data(), member.prefix.size());
    p += member.prefix.size();
    p = write_json_string(p, fields.field(static_cast<std::size_t>(column)));
  }
  *p++ = '}';
  out.resize(static_cast<std::size_t>(p - out.data()));
  reply.count_row();
}

}  // namespace

Result<std::string> read_csv_rows(std::string_view path) {
  auto file = FileHandle::open_read_only(path);
  if (!file) return file.take_error();
  CsvRecords records(*file);

  // The header is one of the first records: they are kept until it is known.
  std::vector<CsvRecord> first;
  bool ended = false;
  while (first.size() < kHeaderSearchRows) {
    auto more = records.next();
    if (!more) return more.take_error();
    if (!*more) {
      ended = true;
      break;
    }
    if (auto error = utf8_error(records, first.size())) return *error;
    first.push_back(records.record());
  }
  Reply reply;
  if (first.empty()) return reply.finish();
  std::vector<std::size_t> set_fields;
  for (const CsvRecord& record : first) set_fields.push_back(set_field_count(record.fields()));
  const std::size_t header = header_row_index(set_fields);
  std::vector<std::string> headers;
  const CsvFields header_fields = first[header].fields();
  for (std::size_t i = 0; i < header_fields.field_count(); ++i) headers.emplace_back(header_fields.field(i));
  const RowLayout layout(headers);
  for (std::size_t k = header + 1; k < first.size(); ++k) write_row(reply, layout, first[k].fields());
  first.clear();
  if (reply.over_limit()) return Error{reply_too_large_text()};

  struct stat info {};
  const bool sized = fstat(file->get(), &info) == 0 && S_ISREG(info.st_mode);
  bool reserved = false;

  for (std::uint64_t record_number = kHeaderSearchRows; !ended; ++record_number) {
    auto more = records.next();
    if (!more) return more.take_error();
    if (!*more) break;
    if (auto error = utf8_error(records, record_number)) return *error;
    write_row(reply, layout, records.fields());
    if (reply.over_limit()) return Error{reply_too_large_text()};

    // Once the first rows show how the reply grows with the input, size it
    // for the whole file so that it is not copied while it grows.
    if (!reserved && sized && records.record_byte() > (1u << 16)) {
      reserved = true;
      const double ratio = static_cast<double>(reply.text().size()) / static_cast<double>(records.record_byte());
      reply.reserve(static_cast<std::size_t>(ratio * 1.1 * static_cast<double>(info.st_size)) + 4096);
    }
  }
  return reply.finish();
}

}  // namespace quarnel::sheet
