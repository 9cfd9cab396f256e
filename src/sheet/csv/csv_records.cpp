#include "sheet/csv/csv_records.h"

#include <cstring>

namespace quarnel::sheet {

namespace {

// Bytes that end a run of plain field text.
struct Specials {
  bool unquoted[256] = {};
  bool quoted[256] = {};
  constexpr Specials() {
    unquoted[static_cast<unsigned char>(',')] = true;
    unquoted[static_cast<unsigned char>('"')] = true;
    unquoted[static_cast<unsigned char>('\r')] = true;
    unquoted[static_cast<unsigned char>('\n')] = true;
    quoted[static_cast<unsigned char>('"')] = true;
    quoted[static_cast<unsigned char>('\r')] = true;
    quoted[static_cast<unsigned char>('\n')] = true;
  }
};
constexpr Specials kSpecials;

}  // namespace

Result<bool> CsvRecords::refill() {
  buffer_offset_ += length_;
  position_ = 0;
  length_ = 0;
  auto read = file_.read(buffer_, sizeof buffer_);
  if (!read) return read.take_error();
  length_ = *read;
  if (!started_) {
    started_ = true;
    // The byte-order mark counts only at the very start of the file; a first
    // read shorter than three bytes cannot hold more than a partial one, and
    // regular files give full reads.
    if (length_ >= 3 && std::memcmp(buffer_, "\xEF\xBB\xBF", 3) == 0) position_ = 3;
  }
  if (length_ == 0) at_end_ = true;
  return length_ != 0;
}

Result<bool> CsvRecords::next() {
  text_.clear();
  field_ends_.clear();
  State state = State::RecordStart;
  for (;;) {
    if (position_ == length_) {
      if (at_end_) break;
      auto more = refill();
      if (!more) return more.take_error();
      if (!*more) break;
      continue;
    }
    const char c = buffer_[position_];
    switch (state) {
      case State::RecordStart:
        if (c == '\n') {
          if (!last_was_cr_) ++line_;  // the LF of a CR LF was counted with its CR
          last_was_cr_ = false;
          ++position_;
          continue;
        }
        if (c == '\r') {
          ++line_;
          last_was_cr_ = true;
          ++position_;
          continue;
        }
        record_line_ = line_;
        record_byte_ = buffer_offset_ + position_;
        state = State::FieldStart;
        [[fallthrough]];
      case State::FieldStart:
        last_was_cr_ = false;
        if (c == '"') {
          ++position_;
          state = State::Quoted;
        } else {
          state = State::Unquoted;
        }
        continue;
      case State::Unquoted: {
        std::size_t end = position_;
        while (end < length_ && !kSpecials.unquoted[static_cast<unsigned char>(buffer_[end])]) ++end;
        text_.append(buffer_ + position_, end - position_);
        position_ = end;
        if (end == length_) continue;
        const char special = buffer_[position_++];
        last_was_cr_ = false;
        if (special == '"') {  // a quote inside an unquoted field is text
          text_.push_back('"');
        } else if (special == ',') {
          end_field();
          state = State::FieldStart;
        } else {
          end_field();
          ++line_;
          last_was_cr_ = special == '\r';
          return true;
        }
        continue;
      }
      case State::Quoted: {
        std::size_t end = position_;
        while (end < length_ && !kSpecials.quoted[static_cast<unsigned char>(buffer_[end])]) ++end;
        if (end != position_) last_was_cr_ = false;
        text_.append(buffer_ + position_, end - position_);
        position_ = end;
        if (end == length_) continue;
        const char special = buffer_[position_++];
        if (special == '"') {
          last_was_cr_ = false;
          state = State::AfterQuote;
        } else {
          // A line break inside quotes belongs to the field.
          if (special == '\r' || !last_was_cr_) ++line_;
          last_was_cr_ = special == '\r';
          text_.push_back(special);
        }
        continue;
      }
      case State::AfterQuote:
        ++position_;
        last_was_cr_ = false;
        if (c == '"') {
          text_.push_back('"');
          state = State::Quoted;
        } else if (c == ',') {
          end_field();
          state = State::FieldStart;
        } else if (c == '\r' || c == '\n') {
          end_field();
          ++line_;
          last_was_cr_ = c == '\r';
          return true;
        } else {
          // Text after a closing quote joins the field.
          text_.push_back(c);
          state = State::Unquoted;
        }
        continue;
    }
  }
  if (state == State::RecordStart) return false;
  end_field();  // the last record needs no terminator; an open quote ends here too
  return true;
}

}  // namespace quarnel::sheet
