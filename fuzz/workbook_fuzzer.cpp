// libFuzzer harness for the workbook path. The first byte picks the mode:
// even, the rest is the file itself (compound documents, zip archives);
// odd, the rest is split at "\xff\xff" into the sheet, shared strings,
// styles, workbook and workbook relationships parts of an otherwise valid
// workbook, so that the XML and cell reading get most of the mutations.
#include <zip.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_file.h"
#include "sheet/xlsx/workbook_rows.h"

namespace {

std::string zip_of(const std::map<std::string, std::string>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (archive == nullptr) return {};
  zip_source_keep(target);
  for (const auto& [name, bytes] : parts) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
    if (index >= 0) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  std::string out;
  if (zip_close(archive) == 0 && zip_source_open(target) == 0) {
    zip_source_seek(target, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    out.resize(static_cast<std::size_t>(size));
    zip_source_read(target, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(target);
  }
  zip_source_free(target);
  return out;
}

std::map<std::string, std::string> workbook_parts(std::string_view input) {
  std::vector<std::string> pieces = {
      "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>",
      "<sst><si><t>H</t></si></sst>",
      "<styleSheet><cellXfs><xf numFmtId=\"14\"/></cellXfs></styleSheet>",
      "<workbook><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>",
      "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"x/styles\" Target=\"styles.xml\"/></Relationships>",
  };
  for (std::size_t k = 0; k < pieces.size() && !input.empty(); ++k) {
    const std::size_t cut = input.find("\xff\xff");
    pieces[k] = std::string(input.substr(0, cut));
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 2);
  }
  return {{"xl/worksheets/sheet1.xml", pieces[0]}, {"xl/sharedStrings.xml", pieces[1]},
          {"xl/styles.xml", pieces[2]},            {"xl/workbook.xml", pieces[3]},
          {"xl/_rels/workbook.xml.rels", pieces[4]}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string bytes = (data[0] & 1) ? zip_of(workbook_parts(rest)) : std::string(rest);
  const FuzzFile file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (!file.ok()) return 0;
  const auto result = quarnel::sheet::read_workbook_rows(file.path());
  check_reply(result);
  return 0;
}
