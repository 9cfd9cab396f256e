/*
 * Tests how a file's reader is chosen from its path. extension_of returns the text after the last
 * dot of the final path part, ignoring a trailing separator; a name whose only dot is its first
 * character, or that ends in a dot, has none. file_kind_of_extension lower-cases the extension and
 * knows only csv and xlsx. parse_spreadsheet refuses any other extension, naming it as written,
 * before it opens anything.
 */
#include <gtest/gtest.h>

#include "sheet/file_kind.h"
#include "sheet/sheet.h"

namespace quarnel::sheet {
namespace {

struct ExtensionCase {
  const char* path;
  FileKind kind;
  const char* extension;
};

TEST(FileKind, ChoosesTheReaderByTheLowerCasedExtension) {
  // The extension is returned in its original case; only the kind lookup lower-cases it.
  // Lower-casing non-ASCII letters never turns them into "csv".
  const ExtensionCase cases[] = {
      {"/data/net.csv", FileKind::Csv, "csv"},
      {"/data/net.CSV", FileKind::Csv, "CSV"},
      {"/data/net.Csv", FileKind::Csv, "Csv"},
      {"/data/net.XLSX", FileKind::Workbook, "XLSX"},
      {"/data/net.xlsx", FileKind::Workbook, "xlsx"},
      {"/data/data.old.csv", FileKind::Csv, "csv"},
      {"C:\\Users\\me\\net.xlsx", FileKind::Workbook, "xlsx"},
      {"/data/net.csv/", FileKind::Csv, "csv"},  // a trailing separator is ignored
      {"/data/net.xls", FileKind::Unsupported, "xls"},
      {"/data/net.xlsm", FileKind::Unsupported, "xlsm"},
      {"/data/net.ods", FileKind::Unsupported, "ods"},
      {"/data/net.txt", FileKind::Unsupported, "txt"},
      {"/data/netlist", FileKind::Unsupported, ""},
      {"/data/.csv", FileKind::Unsupported, ""},  // the only dot is the first character
      {"/data/net.", FileKind::Unsupported, ""},
      {"/data/..", FileKind::Unsupported, ""},
      {"/", FileKind::Unsupported, ""},
      {"C:", FileKind::Unsupported, ""},
      {"", FileKind::Unsupported, ""},
      // Full-width letters lower-case to full-width letters, not to ASCII.
      {"/data/net.\xEF\xBC\xA3\xEF\xBC\xB3\xEF\xBC\xB6", FileKind::Unsupported, "\xEF\xBC\xA3\xEF\xBC\xB3\xEF\xBC\xB6"},
      // U+0130 lower-cases to "i" and a combining dot: never "csv".
      {"/data/net.\xC4\xB0", FileKind::Unsupported, "\xC4\xB0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(extension_of(c.path), c.extension);
    EXPECT_EQ(file_kind_of_extension(extension_of(c.path)), c.kind);
  }
}

// Every path is in a folder that does not exist, so getting the extension error instead of an OS
// error shows the check comes before the file is opened.
TEST(FileKind, RefusesBeforeOpeningTheFile) {
  const struct {
    const char* path;
    const char* error;
  } cases[] = {
      {"/no/such/folder/net.xls", "Unsupported file extension: xls"},
      {"/no/such/folder/netlist", "Unsupported file extension: "},
      {"/no/such/folder/.csv", "Unsupported file extension: "},
      {"/no/such/folder/net.XLS", "Unsupported file extension: XLS"},
  };
  for (const auto& c : cases) {
    const auto result = parse_spreadsheet(c.path);
    ASSERT_FALSE(result.ok()) << c.path;
    EXPECT_EQ(result.error(), c.error);
  }
}

}  // namespace
}  // namespace quarnel::sheet
