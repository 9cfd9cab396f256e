// Title lines above the header: the header is the first of the first rows
// that is at least half as full as the fullest of them, in both file kinds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/shared/header_row.h"
#include "sheet/sheet.h"
#include "support/temp_dir.h"
#include "workbook_fixture.h"

namespace quarnel::sheet {
namespace {

using quarnel::testing::TempDir;
using Grid = std::vector<std::vector<std::string>>;

std::string column_name(std::size_t column) { return std::string(1, static_cast<char>('A' + column)); }

std::string csv_of(const Grid& grid) {
  std::string text;
  for (const auto& row : grid) {
    for (std::size_t k = 0; k < row.size(); ++k) text += (k ? "," : "") + row[k];
    text += "\r\n";
  }
  return text;
}

// Every cell a text, except "date:<serial>", a number shown as a date.
std::string xlsx_of(const Grid& grid) {
  std::string data;
  for (std::size_t r = 0; r < grid.size(); ++r) {
    std::string cells;
    for (std::size_t k = 0; k < grid[r].size(); ++k) {
      const std::string& value = grid[r][k];
      const std::string ref = column_name(k) + std::to_string(r + 1);
      if (value.rfind("date:", 0) == 0) cells += testing::number_cell(ref, value.substr(5), 1);
      else if (!value.empty()) cells += testing::inline_cell(ref, value);
    }
    data += testing::row_xml(static_cast<int>(r + 1), cells);
  }
  const testing::WorkbookFixture fixture{data, {}, "", {0, 14}};
  return testing::zip_bytes(fixture.parts());
}

std::string read(const TempDir& dir, const std::string& name, const std::string& bytes) {
  const auto result = parse_spreadsheet(dir.write(name, bytes));
  return result.ok() ? result.value() : "ERROR " + result.error();
}

const Grid kNetlist = {
    {"Wire", "From", "From Pin", "To", "To Pin", "Colour"},
    {"W1", "J1", "1", "J2", "3", "RD"},
    {"W2", "J1", "2", "", "", "BK"},
    {"W3", "J2", "4", "J3", "1", ""},
};

Grid with_rows_above(const Grid& above, const Grid& grid) {
  Grid out = above;
  out.insert(out.end(), grid.begin(), grid.end());
  return out;
}

TEST(HeaderRow, TitleLinesAboveTheHeaderAreNoData) {
  const TempDir dir;
  struct Case {
    const char* name;
    Grid csv_above, xlsx_above;
  };
  const Case cases[] = {
      {"a title and a date", {{"Harness XY-400 wire list"}, {"2024-05-01"}},
       {{"Harness XY-400 wire list"}, {"date:45413"}}},
      // Two of six set cells are less than half: still a title.
      {"a title row with a note beside it", {{"Harness XY-400 wire list", "", "", "rev B"}},
       {{"Harness XY-400 wire list", "", "", "rev B"}}},
      {"nineteen title lines", Grid(19, {"Harness XY-400 wire list"}), Grid(19, {"Harness XY-400 wire list"})},
  };
  const std::string csv_reply = read(dir, "plain.csv", csv_of(kNetlist));
  const std::string xlsx_reply = read(dir, "plain.xlsx", xlsx_of(kNetlist));
  ASSERT_TRUE(csv_reply.starts_with(R"([{"Colour":"RD","From":"J1","From Pin":"1","To":"J2","To Pin":"3")")) << csv_reply;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read(dir, "titled.csv", csv_of(with_rows_above(c.csv_above, kNetlist))), csv_reply);
    EXPECT_EQ(read(dir, "titled.xlsx", xlsx_of(with_rows_above(c.xlsx_above, kNetlist))), xlsx_reply);
  }
}

TEST(HeaderRow, OnlyTheFirstTwentyRowsAndAtLeastHalfAsFull) {
  const TempDir dir;
  struct Case {
    const char* name;
    Grid grid;
    std::string reply;
  };
  const Case cases[] = {
      // Three of six set cells are half: that row is the header.
      {"half as full", {{"A", "B", "C", "", "", ""}, {"1", "2", "3", "4", "5", "6"}},
       R"([{"":"6","A":"1","B":"2","C":"3"}])"},
      // Twenty title lines leave the header out of the rows looked at: the
      // first line is the header, as before.
      {"twenty title lines",
       with_rows_above(Grid(20, {"Title"}), {{"H1", "H2"}, {"1", "2"}}),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.reply.empty()) {
      EXPECT_EQ(read(dir, "net.csv", csv_of(c.grid)), c.reply);
    } else {
      const std::string csv = read(dir, "net.csv", csv_of(c.grid));
      EXPECT_EQ(csv.substr(0, 18), R"([{"Title":"Title"})") << csv;
      const std::string xlsx = read(dir, "net.xlsx", xlsx_of(c.grid));
      EXPECT_EQ(xlsx.substr(0, 27), R"([{"":null,"Title":"Title"},)") << xlsx;
    }
  }
}

TEST(HeaderRow, IndexOfTheFirstRowHalfAsFullAsTheFullest) {
  const struct {
    std::vector<std::size_t> set_cells;
    std::size_t header;
  } cases[] = {
      {{}, 0}, {{0, 0}, 0}, {{5, 9, 9}, 0}, {{4, 9, 9}, 1}, {{1, 1, 6, 6}, 2}, {{1, 3, 6}, 1}, {{1, 2, 6}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(header_row_index(c.set_cells), c.header);
}

}  // namespace
}  // namespace quarnel::sheet
