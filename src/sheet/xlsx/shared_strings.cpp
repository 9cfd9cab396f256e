/*
 * Builds the shared strings table by streaming the part's XML. Each <si> item at depth 2 has its
 * runs joined by a RichTextCollector and its escapes decoded, and is then added in order, so its
 * index is the one text cells refer to. The table keeps every text twice, plain and as a JSON
 * string, each in a buffer back to back with a vector of end offsets.
 */
#include "sheet/xlsx/shared_strings.h"

#include <algorithm>
#include <new>

#include "sheet/shared/huge_pages.h"
#include "sheet/shared/json_text.h"
#include "sheet/xlsx/zip_archive.h"
#include "sheet/xlsx/ooxml_text.h"

namespace quarnel::sheet {

void SharedStrings::add(std::string_view text) {
  text_.append(text);
  ends_.push_back(text_.size());
  append_json_string(json_, text);
  json_ends_.push_back(json_.size());
}

void SharedStrings::reserve_for_part(std::uint64_t part_bytes) {
  // A text takes no more bytes than the part, its JSON string about as many
  // (quotes in place of tags), and an item usually at least <si><t/></si>.
  // Pages reserved but not written cost no memory.
  const auto bytes = static_cast<std::size_t>(std::min(part_bytes, kMaxInflatedPartBytes));
  // 13 bytes is the length of <si><t/></si>; a 1,300,000-byte part reserves room for 100,000
  // items.
  const std::size_t items = bytes / 13;
  try {
    text_.reserve(bytes);
    json_.reserve(bytes);
    ends_.reserve(items);
    json_ends_.reserve(items);
  } catch (const std::bad_alloc&) {
    // The huge-page advice is skipped then, though some of the reserves may already have
    // succeeded.
    return;  // the table grows as it is read
  }
  advise_huge_pages(text_.data(), text_.capacity());
  advise_huge_pages(json_.data(), json_.capacity());
  advise_huge_pages(ends_.data(), ends_.capacity() * sizeof(std::size_t));
  advise_huge_pages(json_ends_.data(), json_ends_.capacity() * sizeof(std::size_t));
}

Result<SharedStrings> read_shared_strings(const ZipArchive& archive, const std::string& part) {
  SharedStrings strings;
  if (part.empty()) return strings;
  auto source = archive.open_part(part);
  if (!source) return source.take_error();
  strings.reserve_for_part((*source)->size_hint());
  XmlReader xml(**source, part);
  RichTextCollector collector;
  std::string item;
  bool in_item = false;
  for (;;) {
    switch (xml.next()) {
      case XmlReader::Event::Failed:
        return Error{xml.error()};
      case XmlReader::Event::End:
        return strings;
      case XmlReader::Event::StartElement:
        if (in_item) {
          collector.on_start(xml);
        } else if (is_name(xml.name(), "si") && xml.depth() == 2) {
          in_item = true;
          collector.start(item, xml.depth());
        }
        break;
      case XmlReader::Event::Text:
        if (in_item) collector.on_text(xml);
        break;
      case XmlReader::Event::EndElement:
        if (!in_item) break;
        // Depth after an EndElement is that of the enclosing element, so depth 1 here closes the
        // <si> item itself.
        if (xml.depth() + 1 == collector.depth()) {
          in_item = false;
          unescape_ooxml_text(item);
          strings.add(item);
        } else {
          collector.on_end(xml);
        }
        break;
    }
  }
}

}  // namespace quarnel::sheet
