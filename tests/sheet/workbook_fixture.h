// Files for the reader's tests, made by the tests themselves: .xlsx
// workbooks written part by part through libzip.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quarnel::sheet::testing {

// Part name -> bytes; written stored or deflated.
using Parts = std::map<std::string, std::string>;
std::string zip_bytes(const Parts& parts, bool deflate = true);

// A minimal, valid workbook: one sheet "Sheet1" holding `sheet_data` (the
// inside of <sheetData>), the given shared strings and cell formats.
struct WorkbookFixture {
  std::string sheet_data = {};
  std::vector<std::string> shared_strings = {};  // each the inside of an <si>
  std::string num_fmts = {};                    // the inside of <numFmts>
  std::vector<int> cell_format_ids = {0};  // numFmtId of each cellXfs entry
  std::string dxfs = {};                   // the inside of <dxfs>, conditional formats' styles

  Parts parts() const;
};

// A compound document (the container of encrypted workbooks) whose
// directory holds one stream with this name.
std::string compound_document_bytes(const std::string& stream_name);

// A zip archive of `parts` (stored) and one more part, `name`, whose
// directory entry claims `declared_size` inflated bytes whatever its raw
// deflate data `deflated` holds (by default an empty stream).
std::string zip_claiming_size(const Parts& parts, const std::string& name, std::uint32_t declared_size,
                              const std::string& deflated = std::string("\x03\x00", 2), std::uint32_t crc = 0);
std::string raw_deflate(const std::string& bytes);
// The raw deflate data of `prefix`, `mib` mebibytes of `filler` and `suffix`,
// made in milliseconds however large the filler.
std::string raw_deflate_padded(const std::string& prefix, char filler, std::size_t mib, const std::string& suffix);
// The CRC-32 of those same bytes.
std::uint32_t crc_padded(const std::string& prefix, char filler, std::size_t mib, const std::string& suffix);

// "<c r=\"A1\" t=\"s\"><v>0</v></c>" style helpers.
std::string number_cell(const std::string& ref, const std::string& value, int style = -1);
std::string shared_cell(const std::string& ref, int index);
std::string inline_cell(const std::string& ref, const std::string& text);
std::string row_xml(int number, const std::string& cells);

}  // namespace quarnel::sheet::testing
