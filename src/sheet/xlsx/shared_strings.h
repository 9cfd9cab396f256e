// The workbook's shared strings table: the texts that text cells point to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "sheet/xlsx/xml_reader.h"
#include "sheet/xlsx/zip_archive.h"

namespace quarnel::sheet {

class SharedStrings {
 public:
  std::size_t size() const { return ends_.size(); }
  std::string_view at(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(start, ends_[i] - start);
  }
  void add(std::string_view text);
  // Room for the texts of a part of `part_bytes` bytes, so that the table is
  // not copied while it grows.
  void reserve_for_part(std::uint64_t part_bytes);

  // Each text as a JSON string, written once: a text is used by many cells.
  std::string_view json_at(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : json_ends_[i - 1];
    return std::string_view(json_).substr(start, json_ends_[i] - start);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
  std::string json_;
  std::vector<std::size_t> json_ends_;
};

// An empty part name gives an empty table.
Result<SharedStrings> read_shared_strings(const ZipArchive& archive, const std::string& part);

// Gathers the text of a rich-text element (a shared string item or an inline
// string): every run's text joined, phonetic guides left out. Feed it every
// event inside the element; `text()` is the result once the element ends.
class RichTextCollector {
 public:
  void start(std::string& out, std::size_t element_depth) {
    out_ = &out;
    out.clear();
    depth_ = element_depth;
    text_depth_ = 0;
    phonetic_depth_ = 0;
  }
  void on_start(XmlReader& xml) {
    if (phonetic_depth_ != 0) return;
    if (is_name(xml.name(), "rPh")) phonetic_depth_ = xml.depth();
    else if (is_name(xml.name(), "t") && text_depth_ == 0) text_depth_ = xml.depth();
  }
  void on_text(const XmlReader& xml) {
    if (text_depth_ != 0 && phonetic_depth_ == 0) out_->append(xml.text());
  }
  void on_end(const XmlReader& xml) {
    // After an EndElement depth() is that of the enclosing element.
    if (xml.depth() + 1 == phonetic_depth_) phonetic_depth_ = 0;
    else if (xml.depth() + 1 == text_depth_) text_depth_ = 0;
  }
  std::size_t depth() const { return depth_; }

 private:
  std::string* out_ = nullptr;
  std::size_t depth_ = 0;
  std::size_t text_depth_ = 0;
  std::size_t phonetic_depth_ = 0;
};

}  // namespace quarnel::sheet
