/*
 * Finds a workbook's sheets and the archive parts they live in. The package relationships name the
 * workbook part, or a default path is used. The workbook part lists the sheets with their
 * relationship ids. The workbook's own relationships map those ids to sheet parts and types, and
 * also name the shared-strings and styles parts. An unknown sheet state or type, or a sheet id
 * with no relationship, fails the whole read.
 */
#include "sheet/xlsx/workbook_structure.h"

#include <map>
#include <string_view>

namespace quarnel::sheet {

namespace {

// Used when the package has no relationships part, or when none of its relationships has an
// officeDocument type.
constexpr std::string_view kDefaultWorkbookPart = "xl/workbook.xml";

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

struct Relationship {
  std::string type;
  std::string part;
};

// The relationships part that belongs to `part`: folder/_rels/name.rels.
std::string relationships_part_of(const std::string& part) {
  // Example: xl/workbook.xml gives xl/_rels/workbook.xml.rels, and a part at the root,
  // workbook.xml, gives _rels/workbook.xml.rels.
  const std::size_t slash = part.rfind('/');
  if (slash == std::string::npos) return "_rels/" + part + ".rels";
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// Maps each relationship Id to its type and its target, resolved against source_part; an empty
// source_part resolves targets from the archive root. Relationships with TargetMode External are
// skipped. When an Id repeats, emplace keeps the first one read.
Result<std::map<std::string, Relationship>> read_relationships(const ZipArchive& archive,
                                                              const std::string& rels_part,
                                                              const std::string& source_part) {
  auto source = archive.open_part(rels_part);
  if (!source) return source.take_error();
  XmlReader xml(**source, rels_part);
  std::map<std::string, Relationship> relationships;
  for (;;) {
    switch (xml.next()) {
      case XmlReader::Event::Failed:
        return Error{xml.error()};
      case XmlReader::Event::End:
        return relationships;
      case XmlReader::Event::StartElement:
        if (is_name(xml.name(), "Relationship") && xml.attribute("TargetMode") != "External") {
          Relationship relationship{std::string(xml.attribute("Type")),
                                    resolve_part_path(source_part, std::string(xml.attribute("Target")))};
          relationships.emplace(std::string(xml.attribute("Id")), std::move(relationship));
        }
        break;
      default:
        break;
    }
  }
}

Result<std::string> workbook_part(const ZipArchive& archive) {
  // The map is ordered by Id, so when several relationships are of the officeDocument type, the
  // one with the smallest Id is taken.
  static const std::string kPackageRelationships = "_rels/.rels";
  if (!archive.contains(kPackageRelationships)) return std::string(kDefaultWorkbookPart);
  auto relationships = read_relationships(archive, kPackageRelationships, "");
  if (!relationships) return relationships.take_error();
  for (const auto& [id, relationship] : *relationships)
    if (ends_with(relationship.type, "/officeDocument")) return relationship.part;
  return std::string(kDefaultWorkbookPart);
}

struct ListedSheet {
  std::string name;
  std::string relationship_id;
};

// Only the first start element is checked as the root. A sheet element counts only at depth 3,
// which is the workbook/sheets/sheet nesting. A state attribute, when present, must be one of the
// three known values, and hidden sheets are listed like visible ones.
Result<std::vector<ListedSheet>> read_sheet_list(const ZipArchive& archive, const std::string& part) {
  auto source = archive.open_part(part);
  if (!source) return source.take_error();
  XmlReader xml(**source, part);
  std::vector<ListedSheet> sheets;
  bool root_checked = false;
  for (;;) {
    switch (xml.next()) {
      case XmlReader::Event::Failed:
        return Error{xml.error()};
      case XmlReader::Event::End:
        return sheets;
      case XmlReader::Event::StartElement: {
        if (!root_checked) {
          root_checked = true;
          if (!is_name(xml.name(), "workbook")) return Error{"Expecting 'workbook' node"};
        }
        if (!is_name(xml.name(), "sheet") || xml.depth() != 3) break;
        bool has_state = false;
        const std::string_view state = xml.attribute("state", &has_state);
        if (has_state && state != "visible" && state != "hidden" && state != "veryHidden")
          return Error{"Unrecognized sheet:state: " + std::string(state)};
        sheets.push_back({std::string(xml.attribute("name")), std::string(xml.attribute("id"))});
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

std::string resolve_part_path(const std::string& source_part, const std::string& target) {
  std::string joined;
  // A target starting with a slash counts from the package root, so the slash is dropped; any
  // other target is relative to the folder of source_part.
  if (!target.empty() && target[0] == '/') {
    joined = target.substr(1);
  } else {
    const std::size_t slash = source_part.rfind('/');
    joined = (slash == std::string::npos ? std::string() : source_part.substr(0, slash + 1)) + target;
  }
  // Drop "." and empty segments, let ".." remove the one before it.
  std::vector<std::string_view> segments;
  // Example: source xl/workbook.xml and target ../media/a.png join to xl/../media/a.png; the ..
  // removes xl, leaving media/a.png. A .. with nothing before it is dropped.
  std::string_view rest(joined);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  std::string path;
  for (const auto segment : segments) {
    if (!path.empty()) path.push_back('/');
    path.append(segment);
  }
  return path;
}

Result<WorkbookStructure> read_workbook_structure(const ZipArchive& archive) {
  auto part = workbook_part(archive);
  if (!part) return part.take_error();
  auto listed = read_sheet_list(archive, *part);
  if (!listed) return listed.take_error();

  WorkbookStructure structure;
  // With no sheets listed, the workbook's relationships are not read, so the shared-strings and
  // styles parts stay empty.
  if (listed->empty()) return structure;
  auto relationships = read_relationships(archive, relationships_part_of(*part), *part);
  if (!relationships) return relationships.take_error();
  for (auto& sheet : *listed) {
    const auto found = relationships->find(sheet.relationship_id);
    if (found == relationships->end()) return Error{"Relationship not found"};
    const std::string& type = found->second.type;
    bool is_worksheet;
    if (ends_with(type, "/worksheet")) {
      is_worksheet = true;
    } else if (ends_with(type, "/chartsheet") || ends_with(type, "/dialogsheet") ||
               ends_with(type, "/xlMacrosheet") || ends_with(type, "/xlIntlMacrosheet")) {
      is_worksheet = false;
    } else {
      return Error{"Unrecognized sheet:type: " + type};
    }
    structure.sheets.push_back({std::move(sheet.name), found->second.part, is_worksheet});
  }
  // If several relationships share one of these types, the one with the greatest Id wins, because
  // the map is walked in Id order and each match overwrites the last.
  for (const auto& [id, relationship] : *relationships) {
    if (ends_with(relationship.type, "/sharedStrings")) structure.shared_strings_part = relationship.part;
    if (ends_with(relationship.type, "/styles")) structure.styles_part = relationship.part;
  }
  // Some writers leave these two out of the relationships.
  if (structure.shared_strings_part.empty() && archive.contains("xl/sharedStrings.xml"))
    structure.shared_strings_part = "xl/sharedStrings.xml";
  if (structure.styles_part.empty() && archive.contains("xl/styles.xml")) structure.styles_part = "xl/styles.xml";
  return structure;
}

}  // namespace quarnel::sheet
