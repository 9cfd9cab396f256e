// A streaming, non-validating XML pull reader for the parts of a workbook.
// It checks well-formedness (matched tags, attribute syntax, entity and
// character references, UTF-8), refuses document type declarations (a
// workbook part never has one; refusing them rules out entity expansion),
// bounds element nesting, and reports element and attribute names by their
// local part (the text after a namespace prefix).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace quarnel::sheet {

// Real workbook parts nest a handful of levels deep.
inline constexpr std::size_t kMaxXmlDepth = 256;

// Compares a name with a literal; cheaper than string_view's == for the short
// names of workbook parts.
template <std::size_t N>
inline bool is_name(std::string_view name, const char (&literal)[N]) {
  return name.size() == N - 1 && __builtin_memcmp(name.data(), literal, N - 1) == 0;
}

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The number of bytes the source expects to give, or 0 when unknown.
  virtual std::uint64_t size_hint() const { return 0; }
  // Up to `size` bytes into `buffer`; 0 at the end; or the source's error text.
  virtual Result<std::size_t> read(char* buffer, std::size_t size) = 0;
  // True when the bytes are UTF-16 text given as UTF-8, whose XML
  // declaration still names UTF-16.
  virtual bool transcoded_from_utf16() const { return false; }
};

// Reads a byte string held in memory (tests, fuzzing).
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  Result<std::size_t> read(char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

class XmlReader {
 public:
  enum class Event { StartElement, EndElement, Text, End, Failed };

  XmlReader(ByteSource& source, std::string part_name);

  // A self-closing element gives StartElement and then EndElement.
  Event next();

  // A shortcut for the most common shape of workbook XML, <v>12</v>: when the
  // input continues with an element named `name` that has no attributes and
  // holds plain text only (no markup, references or line ends to normalise),
  // consumes it whole and gives its text (valid until next()). Otherwise
  // consumes nothing and gives false; the events then tell the rest.
  bool take_text_element(std::string_view name, std::string_view& text);

  // Current element's local name (StartElement, EndElement).
  std::string_view name() const { return local_name_; }
  // Decoded value of the current start tag's attribute with this local name;
  // `found` tells an absent attribute from an empty one. Valid until next().
  std::string_view attribute(std::string_view local_name, bool* found = nullptr) const;
  // Decoded character data (Text). Valid until next().
  std::string_view text() const { return text_; }
  // Depth of the current element (1 for the root) after a StartElement; the
  // depth of the enclosing element after an EndElement.
  std::size_t depth() const { return depth_; }

  const std::string& error() const { return error_; }

 private:
  struct Attribute {
    std::string_view qualified;
    std::string_view local;
    std::string_view raw;  // decoded once the tag is read
    bool needs_decoding;
  };

  // "Xml error: " or, for a malformed attribute, "Xml attribute error: ".
  Event fail(std::string_view detail, bool in_attribute = false);
  Event fail_source(Error error);
  // Makes at least one more byte available after the current token start,
  // keeping the token's bytes. False at the end of the input (or on failure).
  bool more();
  Event read_tag();
  Event read_start_tag();
  Event finish_start_tag(std::size_t after, std::size_t name_end, std::size_t colon, bool non_ascii,
                         bool self_closing);
  void pop_element();
  Event read_end_tag();
  Event read_text();
  Event read_special();
  bool decode(std::string_view raw, bool attribute, std::string& out);
  bool check_chars(std::string_view raw, bool attribute, bool& needs_decoding);
  std::uint64_t offset_of(std::size_t index) const { return consumed_ + index; }

  ByteSource& source_;
  std::string part_name_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t position_ = 0;  // start of the next token
  std::size_t length_ = 0;
  std::uint64_t consumed_ = 0;  // input bytes dropped before buffer_[0]
  std::uint64_t document_start_ = 0;  // after a byte-order mark
  bool input_ended_ = false;
  bool failed_ = false;
  bool started_ = false;
  bool pending_end_ = false;  // a self-closing element still owes its EndElement
  bool root_seen_ = false;
  bool root_closed_ = false;

  struct OpenElement {
    std::size_t start;   // of its qualified name in names_
    std::size_t length;
    std::size_t local;   // offset of the local name within the qualified one
  };
  std::string_view open_name(std::size_t k) const {
    return std::string_view(names_.data() + open_[k].start, open_[k].length);
  }

  // Qualified names of the open elements, back to back in names_[0, names_used_);
  // a closed element's name stays readable until the next start tag.
  std::string names_;
  std::size_t names_used_ = 0;
  std::array<OpenElement, kMaxXmlDepth> open_{};
  std::size_t depth_ = 0;
  std::string_view local_name_;
  std::vector<Attribute> attributes_;
  std::vector<std::string> decoded_;
  std::string_view text_;
  std::string scratch_;
  std::string error_;
};

}  // namespace quarnel::sheet
