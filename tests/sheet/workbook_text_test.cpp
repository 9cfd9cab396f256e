// Workbooks as other programs write them: texts with non-ASCII characters
// before references and line ends, conditional formats with number formats
// of their own, part names in another letter case, parts in UTF-16.

#include <gtest/gtest.h>

#include "sheet/sheet.h"
#include "support/temp_dir.h"
#include "workbook_fixture.h"

namespace quarnel::sheet {
namespace {

using quarnel::testing::TempDir;
using testing::inline_cell;
using testing::number_cell;
using testing::Parts;
using testing::row_xml;
using testing::shared_cell;
using testing::WorkbookFixture;
using testing::zip_bytes;

// Packs the parts into a zip archive in a temporary directory, parses it as a spreadsheet, and
// returns the JSON text or the error prefixed with "ERROR ". The directory lasts until the
// function returns, so the file exists for the whole parse.
std::string read_parts(const Parts& parts) {
  const TempDir dir;
  const auto result = parse_spreadsheet(dir.write("net.xlsx", zip_bytes(parts)));
  // The "ERROR " prefix puts failures and results in one string, so each test compares a single
  // reply and the error cases can be told apart by their start.
  return result.ok() ? result.value() : "ERROR " + result.error();
}

// A header "H" over one data cell holding shared string 1.
std::string reply_for_shared_text(const std::string& item) {
  // Row 1 is a header cell naming shared string 0 ("H") and row 2 a data cell naming shared string
  // 1, the item under test, so a good parse gives [{"H": decoded item}].
  const WorkbookFixture fixture{row_xml(1, shared_cell("A1", 0)) + row_xml(2, shared_cell("A2", 1)),
                                {"<t>H</t>", item}};
  return read_parts(fixture.parts());
}

// Decoding stopped at the first non-ASCII character of a text.
TEST(WorkbookText, EveryTextIsDecodedWholeWhateverComesFirst) {
  struct Case {
    std::string item;  // the inside of <si>
    std::string reply;
  };
  // The expected message stops at the part name because what follows it (the byte offset) is not
  // pinned by these cases.
  const std::string prefix = "ERROR Xml error: not well-formed (invalid character) (xl/sharedStrings.xml";
  // Each well-formed item puts a non-ASCII character before an entity or character reference or a
  // line end, and CR LF and lone CR in the text are expected to come out as LF. The later cases
  // must fail with the reader's message for an invalid character, an undefined entity or invalid
  // UTF-8.
  for (const Case& c : {
           Case{"<t>M\xC3\xBCller &amp; Co</t>", R"([{"H":"Müller & Co"}])"},
           Case{"<t>\xD0\x9E\xD0\x9E\xD0\x9E &quot;\xD0\xA4-\xD0\x9D&quot;</t>", R"([{"H":"ООО \"Ф-Н\""}])"},
           Case{"<t>\xC3\xBC&#x41;&#66;&lt;&gt;&apos;</t>", R"([{"H":"üAB<>'"}])"},
           Case{"<t xml:space=\"preserve\">\xC3\xBC\r\nx\ry</t>", R"([{"H":"ü\nx\ny"}])"},
           Case{"<t>\xF0\x9F\x98\x80&amp;</t>", R"([{"H":"😀&"}])"},
           Case{"<t>Stra\xC3\x9F" "e</t>", R"([{"H":"Straße"}])"},
           Case{"<t>\xC3\xBC\x01</t>", prefix},
           Case{"<t>\xC3\xBC\x1F</t>", prefix},
           Case{"<t>\xC3\xBC\xEF\xBF\xBE</t>", prefix},
           Case{"<t>\xC3\xBC&bogus;</t>", "ERROR Xml error: undefined entity &bogus; (xl/sharedStrings.xml"},
           Case{"<t>\xC3\xBC\xC3</t>", "ERROR Xml error: not well-formed (invalid UTF-8) (xl/sharedStrings.xml"},
       }) {
    const std::string reply = reply_for_shared_text(c.item);
    // rfind("ERROR", 0) == 0 tests for the prefix; error replies are compared only over the
    // expected length, while results must match whole.
    if (c.reply.rfind("ERROR", 0) == 0) EXPECT_EQ(reply.substr(0, c.reply.size()), c.reply) << c.item;
    else EXPECT_EQ(reply, c.reply) << c.item;
  }
  // An attribute likewise: a relationship target with a non-ASCII letter
  // before an entity reference.
  Parts parts = WorkbookFixture{row_xml(1, inline_cell("A1", "H")) + row_xml(2, number_cell("A2", "7"))}.parts();
  // Moves the sheet part to a name holding a non-ASCII letter and an ampersand.
  parts["xl/worksheets/bl\xC3\xA4tter&1.xml"] = parts["xl/worksheets/sheet1.xml"];
  parts.erase("xl/worksheets/sheet1.xml");
  std::string& rels = parts["xl/_rels/workbook.xml.rels"];
  // 21 is the length of "worksheets/sheet1.xml". The new target writes the ampersand as &amp;, so
  // the part is found only if the attribute is decoded whole, entity included.
  rels.replace(rels.find("worksheets/sheet1.xml"), 21, "worksheets/bl\xC3\xA4tter&amp;1.xml");
  // The data cell has no style, so 7 comes back as a JSON number.
  EXPECT_EQ(read_parts(parts), R"([{"H":7}])");
}

// A conditional format's style (in <dxfs>) has a numFmt of its own; its id
// once redefined the cell format of that id.
TEST(WorkbookText, OnlyTheStyleSheetsOwnNumberFormatsDefineCellFormats) {
  // Both formats use id 164, so the cases differ only in which list, <numFmts> or a <dxf>, holds
  // the date code.
  const std::string date = "<numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/>";
  const std::string plain = "<numFmt numFmtId=\"164\" formatCode=\"0.00\"/>";
  struct Case {
    std::string num_fmts, dxfs, reply;
  };
  // The date code in the style sheet's own <numFmts> turns the value into the string "45306"; the
  // plain code there, or none at all, leaves the number 45306, whatever format a <dxf> gives id
  // 164.
  for (const Case& c : {Case{date, "<dxf>" + plain + "</dxf>", R"([{"H":"45306"}])"},
                        Case{plain, "<dxf>" + date + "</dxf>", R"([{"H":45306}])"},
                        Case{"", "<dxf>" + date + "</dxf>", R"([{"H":45306}])"}}) {
    // The data cell carries style 1, which the fixture's list {0, 164} pairs with format id 164.
    WorkbookFixture fixture{row_xml(1, inline_cell("A1", "H")) + row_xml(2, number_cell("A2", "45306", 1)), {},
                            c.num_fmts, {0, 164}, c.dxfs};
    EXPECT_EQ(read_parts(fixture.parts()), c.reply) << c.num_fmts << " / " << c.dxfs;
  }
}

// Package part names compare without regard to ASCII case.
TEST(WorkbookText, PartNamesMatchInAnyLetterCase) {
  // The data cell uses style 1, paired with built-in format 14, a date format in the spreadsheet
  // standard. The reply "1" as a string therefore shows that the styles were read, and the header
  // "H" shows that the shared strings were read.
  const WorkbookFixture fixture{row_xml(1, shared_cell("A1", 0)) + row_xml(2, number_cell("A2", "1", 1)),
                                {"<t>H</t>"}, "", {0, 14}};
  struct Case {
    const char* name;
    std::string from, to;  // a part renamed in the archive
    std::string target_from, target_to;  // and a relationship target changed
    std::string reply;
  };
  for (const Case& c : {
           Case{"archive holds SharedStrings.xml", "xl/sharedStrings.xml", "xl/SharedStrings.xml", "", "",
                R"([{"H":"1"}])"},
           Case{"relationship names SharedStrings.xml", "", "", "sharedStrings.xml", "SharedStrings.xml",
                R"([{"H":"1"}])"},
           Case{"sheet part in capitals", "xl/worksheets/sheet1.xml", "XL/Worksheets/Sheet1.XML", "", "",
                R"([{"H":"1"}])"},
           Case{"styles named in capitals", "", "", "styles.xml", "STYLES.xml", R"([{"H":"1"}])"},
           Case{"a non-ASCII letter is no case", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet\xC3\xA4.xml",
                "worksheets/sheet1.xml", "worksheets/sheet\xC3\x84.xml",
                "ERROR File not found 'xl/worksheets/sheet\xC3\x84.xml'"},
       }) {
    // Each case starts from fresh parts, so a rename or retarget does not carry into the next
    // case.
    Parts parts = fixture.parts();
    // An empty from leaves the archive names as they are; an empty target_from leaves the
    // relationships untouched.
    if (!c.from.empty()) {
      parts[c.to] = parts[c.from];
      parts.erase(c.from);
    }
    if (!c.target_from.empty()) {
      std::string& rels = parts["xl/_rels/workbook.xml.rels"];
      // Matching the target with its quotes replaces only a whole attribute value; the + 2 covers
      // the two quote characters.
      rels.replace(rels.find("\"" + c.target_from + "\""), c.target_from.size() + 2, "\"" + c.target_to + "\"");
    }
    EXPECT_EQ(read_parts(parts), c.reply) << c.name;
  }
}

// Turns UTF-8 text into UTF-16 bytes with a byte-order mark. The length of each sequence comes
// from its lead byte, and the lead keeps its low 7 − length bits: a lead of 0xE5, for example,
// gives length 3 and keeps 0x05. Each continuation byte adds six bits. Code points from 0x10000 up
// become a surrogate pair, so 0x10000 itself gives 0xD800 followed by 0xDC00.
std::string utf16(const std::string& utf8, bool little_endian) {
  std::u16string units;
  for (std::size_t k = 0; k < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[k]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) cp = cp << 6 | (static_cast<unsigned char>(utf8[k + i]) & 0x3F);
    k += length;
    if (cp >= 0x10000) {
      units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(cp));
    }
  }
  // The mark comes first, then each 16-bit unit with its bytes swapped into the chosen order.
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// XML readers must accept UTF-16 with its byte-order mark.
TEST(WorkbookText, PartsInUtf16AreRead) {
  // The header row mixes a shared string with an inline string holding a non-ASCII letter. The
  // second shared string holds a four-byte character, an entity and a two-byte character, so
  // surrogate pairs and references are both exercised.
  const WorkbookFixture fixture{row_xml(1, shared_cell("A1", 0) + inline_cell("B1", "N\xC3\xA4me")) +
                                    row_xml(2, shared_cell("A2", 1) + number_cell("B2", "3")),
                                {"<t>Wire</t>", "<t>\xF0\x9F\x98\x80 &amp; \xD0\xA4</t>"}};
  const std::string expected = R"([{"Näme":3,"Wire":"😀 & Ф"}])";
  for (const bool little_endian : {true, false}) {
    // Only one part is converted per case, and the others stay UTF-8, so each of the three parts
    // must be readable in UTF-16 on its own.
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml"}) {
      Parts parts = fixture.parts();
      std::string& xml = parts[part];
      // Replaces everything up to and including the first "?>" with a declaration naming UTF-16,
      // so the declaration agrees with the bytes that follow.
      xml.replace(0, xml.find("?>") + 2, "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>");
      xml = utf16(xml, little_endian);
      EXPECT_EQ(read_parts(parts), expected) << part << (little_endian ? " LE" : " BE");
    }
  }
  const std::string invalid = "ERROR Xml error: not well-formed (invalid UTF-16) (xl/sharedStrings.xml)";
  struct Bad {
    const char* name;
    std::string bytes;
  };
  // A two-item shared strings part in UTF-16LE. substr(0, 2) is its byte-order mark, so the bad
  // units below are inserted right after it.
  const std::string sst = utf16("<sst><si><t>a</t></si><si><t>b</t></si></sst>", true);
  // Each surrogate case inserts one unit from the surrogate range with no partner. The low one is
  // built with an explicit length because it holds a NUL byte.
  for (const Bad& bad : {Bad{"odd byte count", sst + "x"},
                         Bad{"lone high surrogate", sst.substr(0, 2) + "\x3D\xD8" + sst.substr(2)},
                         Bad{"lone low surrogate", sst.substr(0, 2) + std::string("\x00\xDE", 2) + sst.substr(2)},
                         Bad{"mark only", "\xFF\xFE"}}) {
    Parts parts = fixture.parts();
    parts["xl/sharedStrings.xml"] = bad.bytes;
    const std::string reply = read_parts(parts);
    // A mark with no document only has to fail as an XML error; its exact message is not pinned.
    if (std::string(bad.name) == "mark only") EXPECT_EQ(reply.substr(0, 10), "ERROR Xml ") << bad.name;
    else EXPECT_EQ(reply, invalid) << bad.name;
  }
}

}  // namespace
}  // namespace quarnel::sheet
