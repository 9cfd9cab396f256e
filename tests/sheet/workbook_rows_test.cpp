/*
 * Reads generated .xlsx files through parse_spreadsheet and compares the whole reply: a JSON array
 * with one object per data row, keyed by the header texts, or "ERROR " followed by the error text.
 * Each workbook is a map of parts from WorkbookFixture, sometimes edited by hand, zipped by
 * zip_bytes, written to a temporary directory and read back; compound_document_bytes and
 * zip_claiming_size supply containers that are not plain zips. The cases cover cell kinds and
 * number formats, which sheet is chosen, malformed cells and parts, size limits and row order in
 * large sheets.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "sheet/sheet.h"
#include "support/temp_dir.h"
#include "workbook_fixture.h"

namespace quarnel::sheet {
namespace {

using testing::inline_cell;
using testing::number_cell;
using testing::Parts;
using testing::row_xml;
using testing::shared_cell;
using quarnel::testing::TempDir;
using testing::WorkbookFixture;
using testing::zip_bytes;

// The TempDir lives only for this call; a failed read comes back as text so each case compares one
// string either way.
std::string read_bytes(const std::string& bytes) {
  const TempDir dir;
  const auto result = parse_spreadsheet(dir.write("net.xlsx", bytes));
  return result.ok() ? result.value() : "ERROR " + result.error();
}

std::string read_parts(const Parts& parts) { return read_bytes(zip_bytes(parts)); }
std::string read_fixture(const WorkbookFixture& fixture) { return read_parts(fixture.parts()); }

struct SheetCase {
  const char* name;
  WorkbookFixture fixture;
  std::string reply;
};

// Members of each row object come out sorted by key, not by column, so every expected reply below
// lists its keys in byte order.
TEST(WorkbookRows, ConvertsCellsByKind) {
  // In "typed values" the shared string "12" stays a string while the number cell 12 becomes 12, a
  // boolean cell true, an error cell its text and a formula its cached value. In "header texts of
  // every kind" the header holds numbers, a boolean, a date-styled number (style 1 is format 14
  // through cell_format_ids {0, 14}) and an empty styled cell: each becomes its plain text, 1E21
  // spelled out in full, the empty one the key "", and only columns A and F carry data.
  const SheetCase cases[] = {
      {"typed values",
       {row_xml(1, shared_cell("A1", 0) + shared_cell("B1", 1) + shared_cell("C1", 2) + shared_cell("D1", 3) +
                       shared_cell("E1", 4) + shared_cell("F1", 5)) +
            row_xml(2, number_cell("A2", "12") + shared_cell("B2", 6) + "<c r=\"C2\" t=\"b\"><v>1</v></c>" +
                           "<c r=\"D2\" t=\"e\"><v>#N/A</v></c>" + number_cell("E2", "0.1") +
                           "<c r=\"F2\" t=\"str\"><f>A2&amp;\"x\"</f><v>12x</v></c>"),
        {"<t>Num</t>", "<t>Text</t>", "<t>Bool</t>", "<t>Err</t>", "<t>Frac</t>", "<t>Formula</t>", "<t>12</t>"}},
       R"([{"Bool":true,"Err":"#N/A","Formula":"12x","Frac":0.1,"Num":12,"Text":"12"}])"},
      {"header texts of every kind",
       {row_xml(1, number_cell("A1", "10") + number_cell("B1", "2.5") + "<c r=\"C1\" t=\"b\"><v>1</v></c>" +
                       number_cell("D1", "45306", 1) + "<c r=\"E1\" s=\"1\"/>" + number_cell("F1", "1E21")) +
            row_xml(2, number_cell("A2", "1") + number_cell("F2", "2")),
        {}, "", {0, 14}},
       R"([{"":null,"10":1,"1000000000000000000000":2,"2.5":null,"45306":null,"true":null}])"},
      {"dates, times and durations by number format",
       {row_xml(1, inline_cell("A1", "d") + inline_cell("B1", "t") + inline_cell("C1", "custom") +
                       inline_cell("D1", "elapsed") + inline_cell("E1", "plain") + inline_cell("F1", "iso")) +
            row_xml(2, number_cell("A2", "45306", 1) + number_cell("B2", "0.5", 2) + number_cell("C2", "45306.25", 3) +
                           number_cell("D2", "1.5", 4) + number_cell("E2", "45306", 5) +
                           "<c r=\"F2\" t=\"d\"><v>2024-01-15T12:00:00</v></c>"),
        {}, "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/><numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/>"
            "<numFmt numFmtId=\"166\" formatCode=\"&quot;day&quot; 0.0;[Red]0\"/>",
        {0, 14, 21, 164, 165, 166}},
       R"([{"custom":"45306.25","d":"45306","elapsed":"1.5","iso":"2024-01-15T12:00:00","plain":45306,"t":"0.5"}])"},
      {"used range starts at the first cell with a value",
       {"<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>" + row_xml(3, inline_cell("C3", "H1") + inline_cell("D3", "H2")) +
            row_xml(4, number_cell("C4", "1") + number_cell("D4", "2")) + "<row r=\"9\"><c r=\"Z9\" s=\"1\"/></row>"},
       R"([{"H1":1,"H2":2}])"},
      {"header row only", {row_xml(1, inline_cell("A1", "H"))}, "[]"},
      {"empty row inside the range is all null",
       {row_xml(1, inline_cell("A1", "A") + inline_cell("B1", "B")) + row_xml(2, number_cell("A2", "1")) +
        row_xml(4, number_cell("B4", "2"))},
       R"([{"A":1,"B":null},{"A":null,"B":null},{"A":null,"B":2}])"},
      {"rightmost duplicate header wins, even when empty",
       {row_xml(1, inline_cell("A1", "ID") + inline_cell("B1", "N") + inline_cell("C1", "ID") + inline_cell("D1", "x")) +
        row_xml(2, number_cell("A2", "1") + number_cell("B2", "2") + number_cell("C2", "3")) +
        row_xml(3, number_cell("A3", "1") + number_cell("D3", "4"))},
       R"([{"ID":3,"N":2,"x":null},{"ID":null,"N":null,"x":4}])"},
      {"member order", {row_xml(1, inline_cell("A1", "b") + inline_cell("B1", "a") + inline_cell("C1", "B") +
                                       number_cell("D1", "10") + number_cell("E1", "2")) +
                            row_xml(2, number_cell("A2", "1") + number_cell("B2", "2") + number_cell("C2", "3") +
                                           number_cell("D2", "4") + number_cell("E2", "5"))},
       R"([{"10":4,"2":5,"B":3,"a":2,"b":1}])"},
      {"rich text runs joined, phonetic guides left out",
       {row_xml(1, shared_cell("A1", 0) + inline_cell("B1", "x")) + row_xml(2, shared_cell("A2", 1)),
        {"<r><t>He</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">ad </t></r><rPh><t>ignored</t></rPh>",
         "<t>line_x000D_&#10;end &lt;&amp;&gt; \"q\"</t>"}},
       R"([{"Head ":"line\r\nend <&> \"q\"","x":null}])"},
      {"non-finite data cells become null",
       {row_xml(1, number_cell("A1", "NaN") + number_cell("B1", "1e999") + number_cell("C1", "-1e999")) +
        row_xml(2, number_cell("A2", "nan") + number_cell("B2", "inf") + number_cell("C2", "-1e400"))},
       R"([{"-inf":null,"NaN":null,"inf":null}])"},
      {"cells without references follow each other",
       {"<row><c t=\"inlineStr\"><is><t>A</t></is></c><c t=\"inlineStr\"><is><t>B</t></is></c></row>"
        "<row><c><v>1</v></c><c><v>2</v></c></row>"},
       R"([{"A":1,"B":2}])"},
      {"a declared dimension is not trusted",
       {"</sheetData><dimension ref=\"A1:XFD1048576\"/><sheetData>" + row_xml(1, inline_cell("A1", "H")) +
        row_xml(2, number_cell("A2", "7"))},
       R"([{"H":7}])"},
      {"values with references", {row_xml(1, inline_cell("A1", "H") + inline_cell("B1", "I")) +
                                      row_xml(2, number_cell("A2", "&#49;2") + "<c r=\"B2\" t=\"str\"><v>a\r\nb</v></c>")},
       R"([{"H":12,"I":"a\nb"}])"},
      {"rows out of order are put in order",
       {row_xml(3, number_cell("A3", "3")) + row_xml(1, inline_cell("A1", "H")) + row_xml(2, number_cell("A2", "2"))},
       R"([{"H":2},{"H":3}])"},
  };
  // Worked orders: "10" sorts before "2" and "B" before "a", as bytes compare. With headers ID, N,
  // ID, x the value 3 from column C wins and A3 is dropped, so row 3 has ID null. Styled empty
  // cells at A1 and Z9 do not widen the used range, which starts at C3. A character reference
  // gives the number 12, and XML line-end handling turns "a\r\nb" into "a\nb". Header cells 1e999
  // and -1e999 read as "inf" and "-inf", while non-finite data cells become null.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the date case styles 1 to 5 map to formats 14, 21, 164, 165 and 166: the first four give
    // the number's text as a JSON string, 166 leaves 45306 a plain number, and a t="d" cell keeps
    // its ISO text.
    EXPECT_EQ(read_fixture(c.fixture), c.reply);
  }
}

// A workbook whose sheet list and relationships are given.
Parts with_sheets(const std::string& sheets, const std::string& relationships, const Parts& extra = {}) {
  // Starts from a full fixture whose sheet holds H over 1, then overwrites the sheet list and the
  // workbook relationships; the r prefix is bound to an arbitrary namespace, and `extra` parts are
  // added or replaced by name.
  Parts parts = WorkbookFixture{row_xml(1, inline_cell("A1", "H")) + row_xml(2, number_cell("A2", "1"))}.parts();
  parts["xl/workbook.xml"] = "<workbook xmlns:r=\"r\"><sheets>" + sheets + "</sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] = "<Relationships>" + relationships + "</Relationships>";
  for (const auto& [name, bytes] : extra) parts[name] = bytes;
  return parts;
}

// Only the first <sheet> in the list is read, whatever its state; when it is empty or a chartsheet
// the reply is "Empty sheet" even though a readable worksheet follows.
TEST(WorkbookRows, TakesTheFirstSheetOfTheList) {
  // Relationship types carry a made-up "x/" prefix and are still recognised; relative targets
  // resolve under xl/, while the rooted "/xl/nope.xml" is looked up as xl/nope.xml, as its error
  // text shows.
  const std::string worksheet = "<Relationship Id=\"w\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  const std::string empty_sheet = "<Relationship Id=\"e\" Type=\"x/worksheet\" Target=\"worksheets/empty.xml\"/>";
  const std::string chart = "<Relationship Id=\"c\" Type=\"x/chartsheet\" Target=\"chartsheets/sheet1.xml\"/>";
  const Parts empty_part = {{"xl/worksheets/empty.xml", "<worksheet><sheetData/></worksheet>"}};
  const struct {
    const char* name;
    Parts parts;
    const char* reply;
  } cases[] = {
      {"hidden first sheet is read", with_sheets("<sheet name=\"A\" state=\"hidden\" r:id=\"w\"/>", worksheet),
       R"([{"H":1}])"},
      {"empty first sheet", with_sheets("<sheet name=\"E\" r:id=\"e\"/><sheet name=\"A\" r:id=\"w\"/>",
                                        worksheet + empty_sheet, empty_part),
       "ERROR Empty sheet"},
      {"chart first sheet", with_sheets("<sheet name=\"C\" r:id=\"c\"/><sheet name=\"A\" r:id=\"w\"/>", worksheet + chart),
       "ERROR Empty sheet"},
      {"no sheets", with_sheets("", worksheet), "ERROR No sheets found"},
      {"missing relationship", with_sheets("<sheet name=\"A\" r:id=\"nope\"/>", worksheet), "ERROR Relationship not found"},
      {"unknown sheet state", with_sheets("<sheet name=\"A\" state=\"gone\" r:id=\"w\"/>", worksheet),
       "ERROR Unrecognized sheet:state: gone"},
      {"unknown sheet type",
       with_sheets("<sheet name=\"A\" r:id=\"q\"/>", "<Relationship Id=\"q\" Type=\"x/odd\" Target=\"a.xml\"/>"),
       "ERROR Unrecognized sheet:type: x/odd"},
      {"missing sheet part",
       with_sheets("<sheet name=\"A\" r:id=\"q\"/>", "<Relationship Id=\"q\" Type=\"x/worksheet\" Target=\"/xl/nope.xml\"/>"),
       "ERROR File not found 'xl/nope.xml'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_parts(c.parts), c.reply);
  }
}

TEST(WorkbookRows, NamespacePrefixesAreIgnored) {
  Parts parts = WorkbookFixture{}.parts();
  // The x prefix is bound to an arbitrary namespace name and the reply matches the plain
  // fixture's, so elements are matched by local name alone.
  parts["xl/worksheets/sheet1.xml"] =
      "<x:worksheet xmlns:x=\"m\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>H</x:t>"
      "</x:is></x:c></x:row><x:row r=\"2\"><x:c r=\"A2\"><x:v>5</x:v></x:c></x:row></x:sheetData></x:worksheet>";
  EXPECT_EQ(read_parts(parts), R"([{"H":5}])");
}

// The first bad cell fails the whole read instead of giving null. Column XFE lies one past XFD and
// row 1048577 one past 1048576, the last ones accepted.
TEST(WorkbookRows, BadCellsFailTheCall) {
  const std::string header = row_xml(1, inline_cell("A1", "H"));
  const struct {
    const char* name;
    std::string sheet_data;
    const char* error;
  } cases[] = {
      {"unknown type", "<row r=\"2\"><c r=\"A2\" t=\"q\"><v>1</v></c></row>", "Unknown cell 't' attribute: \"q\""},
      {"unknown error value", "<row r=\"2\"><c r=\"A2\" t=\"e\"><v>#OOPS</v></c></row>",
       "Unsupported cell error value '#OOPS'"},
      {"bad number", "<row r=\"2\"><c r=\"A2\"><v>1.2.3</v></c></row>", "Parse float error: invalid float literal"},
      {"bad shared index", "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>x</v></c></row>",
       "Parse integer error: invalid digit found in string"},
      {"shared index out of range", "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>99</v></c></row>",
       "Shared string index out of range: 99"},
      {"symbol in reference", "<row r=\"2\"><c r=\"$A2\"><v>1</v></c></row>", "Expecting alphanumeric character, got 24"},
      {"digit first in reference", "<row r=\"2\"><c r=\"2A\"><v>1</v></c></row>",
       "Numeric character is not allowed for column name, got 50"},
      {"reference without row", "<row r=\"2\"><c r=\"A\"><v>1</v></c></row>", "Range is missing the expected row component."},
      {"empty reference", "<row r=\"2\"><c r=\"\"><v>1</v></c></row>", "Range is missing the expected column component."},
      {"column out of range", "<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>", "Cell reference out of range: XFE2"},
      {"row out of range", "<row r=\"2\"><c r=\"A1048577\"><v>1</v></c></row>", "Cell reference out of range: A1048577"},
      {"bad row number", "<row r=\"x\"><c><v>1</v></c></row>", "Parse integer error: invalid digit found in string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only sheet_data is given, so the shared string list is empty, which is why index 99 is out
    // of range.
    WorkbookFixture fixture{header + c.sheet_data};
    EXPECT_EQ(read_fixture(fixture), std::string("ERROR ") + c.error);
  }
}

TEST(WorkbookRows, BadPartsFailTheCall) {
  Parts unclosed = WorkbookFixture{}.parts();
  unclosed["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row r=\"1\">";
  Parts malformed = WorkbookFixture{}.parts();
  malformed["xl/sharedStrings.xml"] = "<sst><si><t>a</si></sst>";
  Parts bad_utf8 = WorkbookFixture{}.parts();
  bad_utf8["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>\xFF</t></is></c></row></sheetData></worksheet>";
  Parts no_workbook_root = WorkbookFixture{}.parts();
  no_workbook_root["xl/workbook.xml"] = "<book/>";
  Parts no_worksheet_root = WorkbookFixture{}.parts();
  no_worksheet_root["xl/worksheets/sheet1.xml"] = "<sheet/>";
  Parts no_rels = WorkbookFixture{}.parts();
  no_rels.erase("xl/_rels/workbook.xml.rels");
  // A thousand unclosed <row> elements pass the depth limit before the missing end tags matter.
  std::string deep = "<worksheet><sheetData>";
  for (int k = 0; k < 1000; ++k) deep += "<row>";
  Parts nested = WorkbookFixture{}.parts();
  nested["xl/worksheets/sheet1.xml"] = deep;

  const struct {
    const char* name;
    Parts parts;
    const char* error;
  } cases[] = {
      {"unclosed element", unclosed, "Unexpected end of xml, expecting '</row>'"},
      {"mismatched tag", malformed, "Xml error: mismatched tag (xl/sharedStrings.xml, byte 13)"},
      {"invalid UTF-8", bad_utf8, "Xml error: not well-formed (invalid UTF-8) (xl/worksheets/sheet1.xml, byte 57)"},
      {"no workbook element", no_workbook_root, "Expecting 'workbook' node"},
      {"no worksheet element", no_worksheet_root, "Expecting 'worksheet' node"},
      {"no workbook relationships", no_rels, "File not found 'xl/_rels/workbook.xml.rels'"},
      {"endless nesting", nested,
       "Xml error: elements nested deeper than 256 levels (xl/worksheets/sheet1.xml, byte 1292)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_parts(c.parts), std::string("ERROR ") + c.error);
  }
}

TEST(WorkbookRows, FilesThatAreNoWorkbook) {
  // Half of a valid archive loses its end, where a zip keeps its directory, so it fails like any
  // other file that is no zip.
  const std::string valid = zip_bytes(WorkbookFixture{row_xml(1, inline_cell("A1", "H"))}.parts());
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"CSV text", "A,B\n1,2\n", "Zip error: Not a zip archive"},
      {"empty file", "", "Zip error: Not a zip archive"},
      {"truncated zip", valid.substr(0, valid.size() / 2), "Zip error: Not a zip archive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_bytes(c.bytes), std::string("ERROR ") + c.error);
  }
  const TempDir dir;
  EXPECT_EQ(parse_spreadsheet(dir / "missing.xlsx").error(),
            "I/O error: No such file or directory (os error 2)");
  // A directory bearing a workbook's name gives the system's I/O error rather than a zip error.
  ASSERT_EQ(mkdir((dir / "folder.xlsx").c_str(), 0700), 0);
  EXPECT_EQ(parse_spreadsheet(dir / "folder.xlsx").error(), "I/O error: Is a directory (os error 21)");
}

}  // namespace
}  // namespace quarnel::sheet

namespace quarnel::sheet {
namespace {

// Both containers are built the same way; only the stream name decides between the password
// message and the plain zip error.
TEST(WorkbookRows, EncryptedAndOlderContainers) {
  EXPECT_EQ(read_bytes(testing::compound_document_bytes("EncryptedPackage")), "ERROR Workbook is password protected");
  // An older binary workbook saved as .xlsx: a compound document without that stream.
  EXPECT_EQ(read_bytes(testing::compound_document_bytes("Workbook")), "ERROR Zip error: Not a zip archive");
}

TEST(WorkbookRows, RefusesAPartClaimingToInflateBeyondTheLimit) {
  Parts parts = WorkbookFixture{}.parts();
  parts.erase("xl/worksheets/sheet1.xml");
  // The honest zip bomb: its directory says 2 GiB.
  const std::string bomb = testing::zip_claiming_size(parts, "xl/worksheets/sheet1.xml", 0x80000000u);
  // The refusal rests on the declared size alone: the default deflate data behind it is an empty
  // stream, so nothing near 2 GiB is inflated.
  EXPECT_EQ(read_bytes(bomb), "ERROR Zip error: 'xl/worksheets/sheet1.xml' inflates beyond the limit of 512 MiB");
}

TEST(WorkbookRows, RefusesRepliesBeyondTheLimit) {
  // 16,384 distinct headers and a cell a million rows down: a few hundred
  // kilobytes of file, a reply of hundreds of gigabytes.
  std::string header;
  for (int column = 1; column <= 16384; ++column) {
    std::string name;
    // Column letters in bijective base 26: 1 gives A and 26 gives Z; 27 gives AA, since (27 - 1) %
    // 26 is 0 and (27 - 1) / 26 is 1; 16384 ends at XFD.
    for (int c = column; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    header += number_cell(name + "1", std::to_string(column));
  }
  // Row 1048576, the last row allowed, after the header makes the used range 1,048,575 data rows
  // of 16,384 members each.
  const WorkbookFixture fixture{row_xml(1, header) + row_xml(1048576, number_cell("A1048576", "1"))};
  EXPECT_EQ(read_fixture(fixture), "ERROR Sheet too large: its rows exceed the reply limit of 512 MiB");
}

TEST(WorkbookRows, FarApartCellsWithFewHeaders) {
  // Only A1 has a header: the empty header cells from B to XFD all map to the key "", and the
  // rightmost, XFD, holds the 1 in the last row.
  const WorkbookFixture fixture{row_xml(1, inline_cell("A1", "H")) + row_xml(1048576, number_cell("XFD1048576", "1"))};
  const std::string reply = read_fixture(fixture);
  const std::string empty_row = R"({"":null,"H":null})";
  // Trace: 2 brackets, 1,048,574 empty rows between the header and the last row, each of 18 bytes
  // plus a comma, and the 15-byte last object.
  ASSERT_EQ(reply.size(), 2 + 1048574 * (empty_row.size() + 1) + std::string(R"({"":1,"H":null})").size());
  EXPECT_EQ(reply.substr(0, 1 + empty_row.size()), "[" + empty_row);
  // The last 17 bytes are the comma, the final 15-byte object and the closing bracket.
  EXPECT_EQ(reply.substr(reply.size() - 17), R"(,{"":1,"H":null}])");
}

TEST(WorkbookRows, LargeSheetsKeepRowOrder) {
  // Enough cells for the rows to be written in several parallel spans.
  constexpr int kRows = 60000, kColumns = 10;
  std::string data = row_xml(1, [] {
    std::string cells;
    // Header c0 to c9 in columns A to J; the keys sort in column order because each has one digit.
    for (int c = 0; c < kColumns; ++c) cells += inline_cell(std::string(1, static_cast<char>('A' + c)) + "1", "c" + std::to_string(c));
    return cells;
  }());
  std::string expected = "[";
  // Row r holds r * 10 + c in column c, so any row written out of place changes the values, not
  // only their order.
  for (int r = 2; r <= kRows + 1; ++r) {
    std::string cells;
    expected += r == 2 ? "{" : ",{";
    for (int c = 0; c < kColumns; ++c) {
      cells += number_cell(std::string(1, static_cast<char>('A' + c)) + std::to_string(r), std::to_string(r * 10 + c));
      expected += (c ? ",\"c" : "\"c") + std::to_string(c) + "\":" + std::to_string(r * 10 + c);
    }
    expected += "}";
    data += row_xml(r, cells);
  }
  expected += "]";
  const std::string reply = read_fixture(WorkbookFixture{data});
  // Size and a 200-byte prefix first give a readable failure; the full comparison runs through
  // EXPECT_TRUE so a mismatch does not print two replies of megabytes.
  EXPECT_EQ(reply.size(), expected.size());
  EXPECT_EQ(reply.substr(0, 200), expected.substr(0, 200));
  EXPECT_TRUE(reply == expected);
}

}  // namespace
}  // namespace quarnel::sheet
