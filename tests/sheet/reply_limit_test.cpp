// The reply limit holds while the rows are written: a crafted workbook of a
// few kilobytes (many cells pointing at one long shared string) is refused
// within little memory instead of writing gigabytes first.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "sheet/shared/reply.h"
#include "sheet/sheet.h"
#include "sheet/xlsx/workbook_rows.h"
#include "support/temp_dir.h"
#include "workbook_fixture.h"

namespace quarnel::sheet {
namespace {

using quarnel::testing::TempDir;
using testing::inline_cell;
using testing::row_xml;
using testing::shared_cell;
using testing::WorkbookFixture;
using testing::zip_bytes;

std::size_t address_space_now() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

struct ChildOutcome {
  std::string text;  // the reply's first bytes, or "ERROR " and the error text
  bool exited_normally = false;
  long peak_rss_mb = 0;
};

// Reads the file in a child process whose address space may grow by `room`
// bytes only; an abort or a crash there shows as exited_normally == false.
ChildOutcome read_in_child(const std::string& path, std::size_t room) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  const std::size_t limit = address_space_now() + room;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    const rlimit cap{limit, limit};
    ::setrlimit(RLIMIT_AS, &cap);
    const auto result = parse_spreadsheet(path);
    const std::string text = result.ok() ? result.value().substr(0, 64) : "ERROR " + result.error();
    ssize_t written = ::write(pipe_ends[1], text.data(), text.size());
    (void)written;
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  ChildOutcome outcome;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) outcome.text.append(buffer, n);
  ::close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  outcome.exited_normally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  outcome.peak_rss_mb = usage.ru_maxrss / 1024;
  return outcome;
}

// 40,000 cells on one 64 KiB string (a 5 KB file) and 600,000 cells on a
// 4 KiB string: replies of 2.6 and 2.5 GB. They once took 4.2 GB and, under
// an address-space limit, aborted the process with a writer thread still
// joinable. Replies below the limit that the memory cannot hold (320 and
// 310 MB in 256 MiB, one span and two written in parallel) end in the same
// text instead.
TEST(ReplyLimit, CraftedWorkbooksAreRefusedWithinLittleMemory) {
  struct Case {
    int cells;
    std::size_t string_bytes;
    std::size_t room;  // the address space the reader may take
  };
  constexpr std::size_t kMiB = 1 << 20;
  for (const Case& c : {Case{40000, 65536, 1024 * kMiB}, Case{600000, 4096, 1024 * kMiB},
                        Case{40000, 8192, 256 * kMiB}, Case{300000, 1024, 256 * kMiB}}) {
    const TempDir dir;
    std::string path;
    {
      std::string data = row_xml(1, inline_cell("A1", "Wire"));
      for (int row = 2; row <= c.cells + 1; ++row) data += row_xml(row, shared_cell("A" + std::to_string(row), 0));
      const WorkbookFixture fixture{std::move(data), {"<t>" + std::string(c.string_bytes, 'x') + "</t>"}};
      path = dir.write("crafted.xlsx", zip_bytes(fixture.parts()));
    }
    const ChildOutcome outcome = read_in_child(path, c.room);
    EXPECT_TRUE(outcome.exited_normally) << c.cells;
    EXPECT_EQ(outcome.text, "ERROR " + reply_too_large_text()) << c.cells;
    // The reply would be gigabytes; the reader keeps to the cells and the table.
    if (c.room > 256 * kMiB) {
      EXPECT_LT(outcome.peak_rss_mb, 200) << c.cells;
    }
    std::cout << "mb crafted_workbook_" << c.cells << "x" << c.string_bytes << "_peak_rss " << outcome.peak_rss_mb
              << std::endl;
  }
}

// A sheet of white space between its rows, made in a moment whatever its size.
struct PaddedSheet {
  testing::Parts parts = testing::WorkbookFixture{}.parts();
  std::string name = "xl/worksheets/sheet1.xml";
  std::string head, tail;

  PaddedSheet() {
    const std::string sheet = parts[name];
    parts.erase(name);
    const std::size_t data_at = sheet.find("</sheetData>");
    head = sheet.substr(0, data_at) + row_xml(1, inline_cell("A1", "Wire")) + row_xml(2, inline_cell("A2", "W1"));
    tail = sheet.substr(data_at);
  }
  // `claimed` 0: the true size, with the true checksum.
  std::string zip(std::size_t mib, std::uint32_t claimed = 0) const {
    const std::string deflated = testing::raw_deflate_padded(head, ' ', mib, tail);
    if (claimed != 0) return testing::zip_claiming_size(parts, name, claimed, deflated);
    return testing::zip_claiming_size(parts, name, static_cast<std::uint32_t>(head.size() + (mib << 20) + tail.size()),
                                      deflated, testing::crc_padded(head, ' ', mib, tail));
  }
};

// A sheet whose directory entry claims 1,000 bytes and that inflates to
// 1.4 GiB of white space between its rows (a 1.4 MB file) once held the white
// space as one text and took about 1 GB and 15 s before it was refused: it
// is refused once it passes its claim. A sheet that truly holds 300 MiB of
// white space is read in pieces, its rows given, within little memory.
TEST(ReplyLimit, WhiteSpaceBetweenRowsIsReadWithinLittleMemory) {
  constexpr std::size_t kMiB = 1 << 20;
  const PaddedSheet sheet;
  const TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"claiming 1,000 bytes", sheet.zip(1434, 1000),
       "ERROR Zip error: '" + sheet.name + "' inflates beyond the 1000 bytes its directory entry declares"},
      {"truly 300 MiB", sheet.zip(300), R"([{"Wire":"W1"}])"},
  };
  for (const Case& c : cases) {
    const ChildOutcome outcome = read_in_child(dir.write("padded.xlsx", c.bytes), 1024 * kMiB);
    EXPECT_TRUE(outcome.exited_normally) << c.name;
    EXPECT_EQ(outcome.text, c.text) << c.name;
    EXPECT_LT(outcome.peak_rss_mb, 150) << c.name;
    std::cout << "mb white_space_sheet_peak_rss (" << c.name << ") " << outcome.peak_rss_mb << std::endl;
  }
}

StoredCell number_at(std::uint32_t row, double value) {
  StoredCell cell{};
  cell.row = row;
  cell.kind = CellKind::Number;
  cell.number = value;
  return cell;
}

StoredCell shared_at(std::uint32_t row, std::uint32_t index) {
  StoredCell cell{};
  cell.row = row;
  cell.kind = CellKind::SharedText;
  cell.shared = index;
  return cell;
}

// A column "H" over `rows` data rows of `value`.
CellGrid column_of(std::size_t rows, StoredCell (*value)(std::uint32_t row)) {
  CellGrid grid;
  grid.shared.add("H");
  grid.cells.push_back(shared_at(1, 0));
  for (std::uint32_t row = 2; row <= rows + 1; ++row) grid.cells.push_back(value(row));
  return grid;
}

// A reply of exactly the limit is given; one byte more is refused, whether
// the shared-string lengths tell it before writing or the written numbers
// (longer than any estimate) pass it while the spans are being written.
TEST(ReplyLimit, AReplyOfExactlyTheLimitPassesOneByteMoreIsRefused) {
  struct Case {
    const char* name;
    CellGrid grid;
  };
  CellGrid texts = column_of(1000, [](std::uint32_t row) { return shared_at(row, 1); });
  texts.shared.add(std::string(5000, 't'));
  const auto tiny_number = [](std::uint32_t row) { return number_at(row, 1.2345678901234567e-300); };
  const auto row_number = [](std::uint32_t row) {
    return number_at(row, -static_cast<double>(row) * 1.2345678901234567e-300);
  };
  const Case cases[] = {
      {"long shared texts", std::move(texts)},
      {"numbers in one span", column_of(1000, tiny_number)},
      {"numbers in parallel spans", column_of(900000, row_number)},
  };
  for (const Case& c : cases) {
    const auto whole = write_used_range_rows(c.grid, std::size_t{1} << 40);
    ASSERT_TRUE(whole.ok()) << c.name;
    const std::size_t size = whole.value().size();
    const auto at_limit = write_used_range_rows(c.grid, size);
    ASSERT_TRUE(at_limit.ok()) << c.name;
    EXPECT_TRUE(at_limit.value() == whole.value()) << c.name;
    const auto below = write_used_range_rows(c.grid, size - 1);
    ASSERT_FALSE(below.ok()) << c.name;
    EXPECT_EQ(below.error(), reply_too_large_text(size - 1)) << c.name;
  }
}

}  // namespace
}  // namespace quarnel::sheet
