#include "sheet/xlsx/shared_strings.h"

#include "sheet/shared/json_text.h"
#include "sheet/xlsx/ooxml_text.h"

namespace quarnel::sheet {

void SharedStrings::add(std::string_view text) {
  text_.append(text);
  ends_.push_back(text_.size());
  append_json_string(json_, text);
  json_ends_.push_back(json_.size());
}

Result<SharedStrings> read_shared_strings(const ZipArchive& archive, const std::string& part) {
  SharedStrings strings;
  if (part.empty()) return strings;
  auto source = archive.open_part(part);
  if (!source) return source.take_error();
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
