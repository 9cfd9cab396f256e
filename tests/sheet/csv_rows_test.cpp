/*
 * Tests reading CSV netlists through parse_spreadsheet. Each case writes its bytes to a file in a
 * temporary folder, parses it, and compares the reply with the expected text. A reply is a JSON
 * array of objects, one per data record, keyed by header name, or "ERROR " followed by the error
 * text. The cases cover record endings, blank records, header rules, quoting, UTF-8 checks with
 * their reported positions, records longer than the read buffer, operating-system errors, and
 * files that are not regular files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "sheet/sheet.h"
#include "support/fifo.h"
#include "support/temp_dir.h"
#include "workbook_fixture.h"

namespace quarnel::sheet {
namespace {

using quarnel::testing::TempDir;

// Every case writes to the same name, so each write replaces the last. Folding the error into the
// string lets one comparison check both outcomes.
std::string read_csv(const TempDir& dir, const std::string& bytes) {
  const auto result = parse_spreadsheet(dir.write("net.csv", bytes));
  return result.ok() ? result.value() : "ERROR " + result.error();
}

struct CsvCase {
  const char* name;
  std::string bytes;
  std::string reply;
};

TEST(CsvRows, ReadsRecordsWithTheFixedSettings) {
  // Object members come out in byte order, so "10" sorts before "2", digits before capitals, and
  // capitals before small letters, as in "members in byte order". With duplicate headers, the
  // rightmost column gives the value.
  const CsvCase cases[] = {
      {"empty file", "", "[]"},
      {"header only", "A,B\n", "[]"},
      {"header without line end", "A,B", "[]"},
      {"CRLF, CR and LF all end records", "A,B\r\n1,2\r3,4\n5,6",
       R"([{"A":"1","B":"2"},{"A":"3","B":"4"},{"A":"5","B":"6"}])"},
      {"empty lines are skipped, also before the header", "\n\r\n\rA\n\n1\r\n\r\n2\n",
       R"([{"A":"1"},{"A":"2"}])"},
      {"a first line of blanks is the header", "  \nx\n", R"([{"  ":"x"}])"},
      {"blank data records are skipped", "A,B\n,\n \t, \n\"\"\n\xC2\xA0,\xE3\x80\x80\n\xE2\x80\xA8\n1,2\n",
       R"([{"A":"1","B":"2"}])"},
      {"zero-width space is not white space", "A\n\xE2\x80\x8B\n", "[{\"A\":\"\xE2\x80\x8B\"}]"},
      {"short record lacks the trailing members", "A,B,C\n1,2\n", R"([{"A":"1","B":"2"}])"},
      {"long record drops extra fields", "A,B,C\n1,2,3,4\n", R"([{"A":"1","B":"2","C":"3"}])"},
      {"empty field stays", "A,B,C\n1,,3\n", R"([{"A":"1","B":"","C":"3"}])"},
      {"rightmost duplicate header wins", "ID,Name,ID\n1,x,2\n1,x\n",
       R"([{"ID":"2","Name":"x"},{"ID":"1","Name":"x"}])"},
      {"no trimming", " A ,B\n x ,y\n", R"([{" A ":" x ","B":"y"}])"},
      {"trailing comma gives an empty header first", "A,B,\n1,2,3\n", R"([{"":"3","A":"1","B":"2"}])"},
      {"members in byte order", "b,a,B,10,2\n1,2,3,4,5\n", R"([{"10":"4","2":"5","B":"3","a":"2","b":"1"}])"},
      {"quoted comma, doubled quote and line break", "A,B\n\"x, \"\"y\"\"\r\nz\",2\n",
       R"([{"A":"x, \"y\"\r\nz","B":"2"}])"},
      {"byte-order mark is skipped", "\xEF\xBB\xBF" "A\n1\n", R"([{"A":"1"}])"},
      {"control characters are escaped", "A\n\"\x01\t\\\"\n", R"([{"A":"\u0001\t\\"}])"},
      {"quote inside an unquoted field is text", "A\nx\"y\n", R"([{"A":"x\"y"}])"},
      {"text after a closing quote joins the field", "A\n\"x\"y\n", R"([{"A":"xy"}])"},
      {"an open quote runs to the end", "A\n\"x\n", R"([{"A":"x\n"}])"},
      {"non-ASCII names and values", "Länge\nÖl\n", R"([{"Länge":"Öl"}])"},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_csv(dir, c.bytes), c.reply);
  }
}

TEST(CsvRows, InvalidUtf8FailsWithItsPosition) {
  const CsvCase cases[] = {
      {"UTF-16 file", std::string("\xFF\xFE" "A\0,\0B\0", 8),
       "ERROR CSV parse error: record 0 (line 1, field: 0, byte: 0): invalid utf-8: invalid UTF-8 in field 0 near "
       "byte index 0"},
      {"second field of a data record", "A,B\n\n1,x\xE9y\n",
       "ERROR CSV parse error: record 1 (line 3, field: 1, byte: 5): invalid utf-8: invalid UTF-8 in field 1 near "
       "byte index 1"},
      {"skipped blank records are counted", "A\n \n\"a\nb\"\n\xC3(\n",
       "ERROR CSV parse error: record 3 (line 5, field: 0, byte: 10): invalid utf-8: invalid UTF-8 in field 0 near "
       "byte index 0"},
      {"a character split by a comma", "A,B\n\xC3,\xA9\n",
       "ERROR CSV parse error: record 1 (line 2, field: 0, byte: 4): invalid utf-8: invalid UTF-8 in field 0 near "
       "byte index 0"},
      {"overlong form", "A\n\xC0\xAF\n",
       "ERROR CSV parse error: record 1 (line 2, field: 0, byte: 2): invalid utf-8: invalid UTF-8 in field 0 near "
       "byte index 0"},
      {"single-byte code page", "Name\nM\xFCller\n",
       "ERROR CSV parse error: record 1 (line 2, field: 0, byte: 5): invalid utf-8: invalid UTF-8 in field 0 near "
       "byte index 1"},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_csv(dir, c.bytes), c.reply);
  }
}

TEST(CsvRows, RecordsLongerThanTheReadBuffer) {
  // The quoted field spans several reads of the buffer, and the expected reply keeps its comma
  // inside field A.
  std::string long_field(20000, 'x');
  long_field[8191] = ',';  // a comma inside quotes right at the buffer's end
  const TempDir dir;
  EXPECT_EQ(read_csv(dir, "A,B\r\n\"" + long_field + "\",2\r\n"),
            R"([{"A":")" + long_field + R"(","B":"2"}])");
}

TEST(CsvRows, OsErrorsNameTheSystemError) {
  const TempDir dir;
  // OS errors read as the system's message followed by "(os error N)".
  EXPECT_EQ(parse_spreadsheet(dir / "missing.csv").error(), "No such file or directory (os error 2)");
  // A folder with a .csv name passes the extension check, so the failure comes from opening it.
  ASSERT_EQ(mkdir((dir / "folder.csv").c_str(), 0700), 0);
  EXPECT_EQ(parse_spreadsheet(dir / "folder.csv").error(), "Is a directory (os error 21)");
}

// A FIFO picked as a netlist once blocked the window for ever, waiting for a
// writer; a FIFO or a device has one text whatever the extension says.
TEST(SheetFiles, AFifoADeviceOrALinkToOneIsRefusedAtOnceWithOneText) {
  const TempDir dir;
  // The upper-case name is checked too, so the refusal covers the workbook reader as well as the
  // CSV reader.
  for (const char* name : {"net.csv", "net.xlsx", "NET.XLSX"}) {
    const quarnel::testing::Fifo fifo(dir / (std::string("fifo-") + name), "ID,From\n1,J1\n");
    const std::string fifo_link = dir / (std::string("link-") + name);
    std::filesystem::create_symlink(fifo.path(), fifo_link);
    const std::string device_link = dir / (std::string("device-") + name);
    std::filesystem::create_symlink("/dev/zero", device_link);
    for (const std::string& path : {fifo.path(), fifo_link, device_link}) {
      const auto read = parse_spreadsheet(path);
      // A FIFO, a link to one and a link to a device must all get the same text, and parsing must
      // return rather than wait.
      EXPECT_EQ(read.ok() ? "rows" : read.error(), "Not a regular file") << path;
    }
  }
  // A path that does not exist reports the OS error, not the refusal of a non-regular file.
  EXPECT_EQ(parse_spreadsheet("/dev/null.csv").error(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace quarnel::sheet
