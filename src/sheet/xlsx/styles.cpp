/*
 * Reads the style sheet once, collecting the custom formats in <numFmts> with whether their codes
 * show dates, and the format id of each <xf> in <cellXfs>, in order. At the end each xf, whose
 * position is a cell's style index, is resolved: a custom format with its id wins, otherwise the
 * built-in table decides. For example, numFmtId 14 with no custom definition is a date.
 */
#include "sheet/xlsx/styles.h"

#include <map>

#include "sheet/xlsx/number_formats.h"
#include "sheet/xlsx/number_text.h"

namespace quarnel::sheet {

Result<CellStyles> read_cell_styles(const ZipArchive& archive, const std::string& part) {
  if (part.empty()) return CellStyles();
  auto source = archive.open_part(part);
  if (!source) return source.take_error();
  XmlReader xml(**source, part);
  std::map<std::uint64_t, bool> custom_formats;  // id -> shows a date or time
  std::vector<std::uint64_t> format_ids;         // of each cell format, in order
  std::size_t cell_formats_depth = 0;
  // Only the style sheet's own list defines cell formats: a conditional
  // format's style (in <dxfs>) carries a numFmt of its own with any id.
  std::size_t number_formats_depth = 0;
  for (;;) {
    switch (xml.next()) {
      case XmlReader::Event::Failed:
        return Error{xml.error()};
      case XmlReader::Event::End: {
        std::vector<bool> date_time;
        date_time.reserve(format_ids.size());
        for (const std::uint64_t id : format_ids) {
          const auto custom = custom_formats.find(id);
          // An id above UINT32_MAX cannot be a built-in format and reads as a plain number.
          date_time.push_back(custom != custom_formats.end() ? custom->second
                                                            : id <= UINT32_MAX && is_date_time_format_id(static_cast<std::uint32_t>(id)));
        }
        return CellStyles(std::move(date_time));
      }
      case XmlReader::Event::StartElement:
        if (is_name(xml.name(), "numFmts") && xml.depth() == 2) {
          number_formats_depth = xml.depth();
        } else if (is_name(xml.name(), "numFmt") && number_formats_depth != 0 &&
                   xml.depth() == number_formats_depth + 1) {
          auto id = parse_unsigned(xml.attribute("numFmtId"));
          if (!id) return id.take_error();
          // A repeated id keeps its last definition.
          custom_formats[*id] = is_date_time_format_code(xml.attribute("formatCode"));
        } else if (is_name(xml.name(), "cellXfs")) {
          // Matched at any depth, unlike <numFmts>; only its direct <xf> children are counted.
          cell_formats_depth = xml.depth();
        } else if (is_name(xml.name(), "xf") && cell_formats_depth != 0 && xml.depth() == cell_formats_depth + 1) {
          bool has_id = false;
          const std::string_view text = xml.attribute("numFmtId", &has_id);
          // An xf without numFmtId gets id 0, which the built-in table does not count as a date;
          // it still takes its style index.
          std::uint64_t id = 0;
          if (has_id) {
            auto parsed = parse_unsigned(text);
            if (!parsed) return parsed.take_error();
            id = *parsed;
          }
          format_ids.push_back(id);
        }
        break;
      case XmlReader::Event::EndElement:
        if (is_name(xml.name(), "cellXfs") && xml.depth() + 1 == cell_formats_depth) cell_formats_depth = 0;
        if (is_name(xml.name(), "numFmts") && xml.depth() + 1 == number_formats_depth) number_formats_depth = 0;
        break;
      default:
        break;
    }
  }
}

}  // namespace quarnel::sheet
