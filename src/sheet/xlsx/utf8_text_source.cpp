/*
 * Gives XML text as UTF-8 whatever its byte order mark says. open() sniffs the first two bytes: a
 * UTF-16 mark selects transcoding and is dropped, while any other bytes are kept in head_ and
 * replayed before the inner source is passed through unchanged. Transcoding reads 64 KiB chunks
 * and carries an odd trailing byte in pending_ and an unmatched high surrogate in high_surrogate_
 * across chunks.
 */
#include "sheet/xlsx/utf8_text_source.h"

#include <algorithm>
#include <cstring>

#include "sheet/shared/utf8.h"

namespace quarnel::sheet {

Error Utf8TextSource::invalid() const {
  return Error{"Xml error: not well-formed (invalid UTF-16) (" + part_name_ + ")"};
}

Result<std::unique_ptr<Utf8TextSource>> Utf8TextSource::open(std::unique_ptr<ByteSource> inner, std::string part_name) {
  std::unique_ptr<Utf8TextSource> source(new Utf8TextSource(std::move(inner), std::move(part_name)));
  char head[2];
  std::size_t got = 0;
  // The inner source may return one byte at a time, so reading loops until it has two bytes or
  // hits the end.
  while (got < 2) {
    auto n = source->inner_->read(head + got, 2 - got);
    if (!n) return n.take_error();
    if (*n == 0) break;
    got += *n;
  }
  if (got == 2 && head[0] == '\xFF' && head[1] == '\xFE') source->encoding_ = Encoding::utf16_le;
  else if (got == 2 && head[0] == '\xFE' && head[1] == '\xFF') source->encoding_ = Encoding::utf16_be;
  else source->head_.assign(head, got);
  return source;
}

Result<std::size_t> Utf8TextSource::read(char* buffer, std::size_t size) {
  if (encoding_ != Encoding::as_is) return read_transcoded(buffer, size);
  if (head_given_ < head_.size()) {
    const std::size_t n = std::min(size, head_.size() - head_given_);
    std::memcpy(buffer, head_.data() + head_given_, n);
    head_given_ += n;
    return n;
  }
  return inner_->read(buffer, size);
}

Result<std::size_t> Utf8TextSource::read_transcoded(char* buffer, std::size_t size) {
  constexpr std::size_t kChunkBytes = 1 << 16;
  // A chunk can yield no output, such as a single byte or a lone high surrogate, so reading goes
  // on instead of returning 0, which would mean the end.
  while (out_given_ == out_.size()) {
    if (ended_) return std::size_t{0};
    out_.clear();
    out_given_ = 0;
    const std::size_t kept = pending_.size();
    pending_.resize(kept + kChunkBytes);
    auto n = inner_->read(pending_.data() + kept, kChunkBytes);
    if (!n) return n.take_error();
    pending_.resize(kept + *n);
    if (*n == 0) {
      // ended_ is set before the check, so after an invalid ending the error is returned once and
      // later reads return 0.
      ended_ = true;
      if (!pending_.empty() || high_surrogate_ != 0) return invalid();
      return std::size_t{0};
    }
    std::size_t k = 0;
    for (; k + 1 < pending_.size(); k += 2) {
      const auto first = static_cast<unsigned char>(pending_[k]), second = static_cast<unsigned char>(pending_[k + 1]);
      const char16_t unit = encoding_ == Encoding::utf16_le ? static_cast<char16_t>(first | second << 8)
                                                           : static_cast<char16_t>(first << 8 | second);
      const bool high = unit >= 0xD800 && unit <= 0xDBFF, low = unit >= 0xDC00 && unit <= 0xDFFF;
      if (high_surrogate_ != 0) {
        if (!low) return invalid();
        // 0 can mark no pending surrogate because no high surrogate is 0. Big-endian bytes D8 3D
        // DE 00 give 0xD83D and then 0xDE00, which join into U+1F600.
        append_utf8(out_, 0x10000 + ((char32_t{high_surrogate_} - 0xD800) << 10) + (unit - 0xDC00));
        high_surrogate_ = 0;
      } else if (high) {
        high_surrogate_ = unit;
      } else if (low) {
        return invalid();
      } else {
        append_utf8(out_, unit);
      }
    }
    pending_.erase(0, k);
  }
  const std::size_t n = std::min(size, out_.size() - out_given_);
  std::memcpy(buffer, out_.data() + out_given_, n);
  out_given_ += n;
  return n;
}

}  // namespace quarnel::sheet
