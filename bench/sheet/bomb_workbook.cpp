// Writes two crafted workbooks whose sheet inflates to 1.4 GiB of white space
// between its rows (a 1.4 MB file): one whose directory entry claims 1,000
// bytes, one that tells its true size. The reader must refuse both quickly
// and within little memory (`make bench-sheet`).
// Usage: bomb_workbook <claiming.xlsx> <honest.xlsx>

#include <fstream>
#include <iostream>

#include "workbook_fixture.h"

namespace testing = quarnel::sheet::testing;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bomb_workbook <claiming.xlsx> <honest.xlsx>\n";
    return 2;
  }
  constexpr std::size_t kFillerMiB = 1434;
  testing::Parts parts = testing::WorkbookFixture{}.parts();
  const std::string name = "xl/worksheets/sheet1.xml";
  const std::string sheet = parts[name];
  parts.erase(name);
  const std::size_t data_at = sheet.find("</sheetData>");
  const std::string head = sheet.substr(0, data_at) + testing::row_xml(1, testing::inline_cell("A1", "Wire")) +
                           testing::row_xml(2, testing::inline_cell("A2", "W1"));
  const std::string tail = sheet.substr(data_at);
  const std::string deflated = testing::raw_deflate_padded(head, ' ', kFillerMiB, tail);
  const auto true_size = static_cast<std::uint32_t>(head.size() + (kFillerMiB << 20) + tail.size());
  std::ofstream(argv[1], std::ios::binary) << testing::zip_claiming_size(parts, name, 1000, deflated);
  std::ofstream(argv[2], std::ios::binary) << testing::zip_claiming_size(parts, name, true_size, deflated);
  return 0;
}
