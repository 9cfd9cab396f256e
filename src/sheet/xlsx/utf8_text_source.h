// A part's bytes as UTF-8 text: a part that starts with a UTF-16 byte-order
// mark (little- or big-endian), which XML readers must accept, is transcoded
// on the fly; any other part is given as it is.
#pragma once

#include <memory>
#include <string>

#include "sheet/xlsx/xml_reader.h"

namespace quarnel::sheet {

class Utf8TextSource final : public ByteSource {
 public:
  // Reads the first bytes to look for the mark, so the encoding is known
  // (and fixed) before anything else reads the source.
  static Result<std::unique_ptr<Utf8TextSource>> open(std::unique_ptr<ByteSource> inner, std::string part_name);

  // A lone surrogate or a cut-off code unit fails with an "Xml error: " text.
  Result<std::size_t> read(char* buffer, std::size_t size) override;
  std::uint64_t size_hint() const override { return inner_->size_hint(); }
  bool transcoded_from_utf16() const override { return encoding_ != Encoding::as_is; }

 private:
  enum class Encoding { as_is, utf16_le, utf16_be };

  Utf8TextSource(std::unique_ptr<ByteSource> inner, std::string part_name)
      : inner_(std::move(inner)), part_name_(std::move(part_name)) {}

  Result<std::size_t> read_transcoded(char* buffer, std::size_t size);
  Error invalid() const;

  std::unique_ptr<ByteSource> inner_;
  std::string part_name_;
  Encoding encoding_ = Encoding::as_is;
  std::string head_;             // as_is: the bytes read to look for the mark
  std::size_t head_given_ = 0;
  std::string pending_;          // utf16: bytes of an unfinished code unit
  char16_t high_surrogate_ = 0;  // utf16: waiting for its low half
  std::string out_;              // utf16: transcoded, not yet given
  std::size_t out_given_ = 0;
  bool ended_ = false;
};

}  // namespace quarnel::sheet
