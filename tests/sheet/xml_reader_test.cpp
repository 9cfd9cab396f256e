/*
 * Checks XmlReader by rendering its events as a compact string through trace and comparing it with
 * the expected trace or exact error message. The tests cover well-formed documents, malformed ones
 * down to the reported byte offset, and the limits on nesting depth and markup length. Other tests
 * use many attributes or inputs larger than the first read buffer, including references and
 * multi-byte characters placed across its end.
 */
#include <gtest/gtest.h>

#include "sheet/xlsx/xml_reader.h"

namespace quarnel::sheet {
namespace {

// A compact trace of the events: <name a=v>, text, </name>; or the error.
std::string trace(std::string_view xml_text) {
  // The reader pulls its input from an in-memory source, and "part.xml" is the name that appears
  // in error messages.
  MemorySource source(xml_text);
  XmlReader xml(source, "part.xml");
  std::string out;
  for (;;) {
    switch (xml.next()) {
      case XmlReader::Event::Failed:
        // On failure, the partial trace is dropped and only the error text is returned.
        return xml.error();
      case XmlReader::Event::End:
        return out;
      case XmlReader::Event::StartElement:
        out += "<" + std::string(xml.name());
        // The found flag reports whether the attribute is present, so an empty value still prints
        // "a="; only the attribute named "a" is ever shown.
        if (bool found; !xml.attribute("a", &found).empty() || found) out += " a=" + std::string(xml.attribute("a"));
        out += ">";
        break;
      case XmlReader::Event::Text:
        out += xml.text();
        break;
      case XmlReader::Event::EndElement:
        out += "</" + std::string(xml.name()) + ">";
        break;
    }
  }
}

// In these cases, namespace prefixes are dropped from names and each tab or CR LF in an attribute
// value becomes one space. In text, CR LF and lone CR become LF. CDATA is kept as text, while
// comments, processing instructions, a byte-order mark and markup outside the root leave no trace.
TEST(XmlReader, ReadsWellFormedDocuments) {
  const struct {
    const char* xml;
    const char* trace;
  } cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<r/>", "<r></r>"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><r/>", "<r></r>"},
      {"<x:r xmlns:x=\"u\"><x:c a='1'>t</x:c></x:r>", "<r><c a=1>t</c></r>"},
      {"<r a=\"&lt;&amp;&#65;&#x42;&quot;&apos;&gt;\"/>", "<r a=<&AB\"'>></r>"},
      {"<r a=\"x\ty\r\nz\"/>", "<r a=x y z></r>"},
      {"<r>a&#x1F600;b</r>", "<r>a\xF0\x9F\x98\x80" "b</r>"},
      {"<r>a\r\nb\rc</r>", "<r>a\nb\nc</r>"},
      {"<r><![CDATA[<&>]]><!-- note --><?pi x?></r>", "<r><&></r>"},
      {"<r >x</r >", "<r>x</r>"},
      {"<!-- before --><r/>\n<!-- after -->\n", "<r></r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(trace(c.xml), c.trace);
  }
}

// Attribute errors report the offset of the tag that holds them (byte 0 here), and reference
// errors report where the reference starts. A declared UTF-16 encoding on input with no byte-order
// mark is refused.
TEST(XmlReader, RefusesMalformedDocuments) {
  const struct {
    std::string xml;
    const char* error;
  } cases[] = {
      {"", "Xml error: no element found (part.xml, byte 0)"},
      {"<r><c></r>", "Xml error: mismatched tag (part.xml, byte 6)"},
      {"<r><c>", "Unexpected end of xml, expecting '</c>'"},
      {"<r a=\"1\" a=\"2\"/>", "Xml attribute error: duplicate attribute (part.xml, byte 0)"},
      {"<r a=1/>", "Xml attribute error: not well-formed (invalid token) (part.xml, byte 0)"},
      {"<r a=\"<\"/>", "Xml attribute error: not well-formed (invalid token) (part.xml, byte 0)"},
      {"<r>&bogus;</r>", "Xml error: undefined entity &bogus; (part.xml, byte 3)"},
      {"<r>&#0;</r>", "Xml error: reference to invalid character number (part.xml, byte 3)"},
      {"<r>a & b</r>", "Xml error: not well-formed (malformed reference) (part.xml, byte 3)"},
      {"<r>\xC3(</r>", "Xml error: not well-formed (invalid UTF-8) (part.xml, byte 3)"},
      {std::string("<r>\x01</r>"), "Xml error: not well-formed (invalid character) (part.xml, byte 3)"},
      {"<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>",
       "Xml error: document type declarations are not allowed (part.xml, byte 0)"},
      {"<r/><s/>", "Xml error: junk after document element (part.xml, byte 4)"},
      {"text<r/>", "Xml error: text before the root element (part.xml, byte 4)"},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>",
       "Xml error: unsupported encoding UTF-16 (part.xml, byte 0)"},
      {"<r><?xml version=\"1.0\"?></r>",
       "Xml error: XML or text declaration not at start of entity (part.xml, byte 3)"},
      {"<r", "Xml error: unclosed token (part.xml, byte 0)"},
      {"<r a=\"&#xD800;\"/>", "Xml attribute error: reference to invalid character number (part.xml, byte 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(trace(c.xml), c.error);
  }
}

// Opens kMaxXmlDepth + 1 elements. The message and the offset 768 (256 tags of 3 bytes, the start
// of the tag one level too deep) both hold only if kMaxXmlDepth is 256.
TEST(XmlReader, BoundsNesting) {
  std::string deep;
  for (std::size_t k = 0; k <= kMaxXmlDepth; ++k) deep += "<a>";
  EXPECT_EQ(trace(deep), "Xml error: elements nested deeper than 256 levels (part.xml, byte 768)");
}

// 20000 distinct names are accepted, and the repeated a7 at the end is still caught, reported at
// the tag start. No attribute is named "a", so the trace shows a bare <r>.
TEST(XmlReader, ManyAttributes) {
  std::string tag = "<r";
  for (int k = 0; k < 20000; ++k) tag += " a" + std::to_string(k) + "=\"\"";
  EXPECT_EQ(trace(tag + "/>"), "<r></r>");
  EXPECT_EQ(trace(tag + " a7=\"\"/>"), "Xml attribute error: duplicate attribute (part.xml, byte 0)");
}

TEST(XmlReader, TokensAcrossBufferRefills) {
  // Texts and tags far larger than the first buffer are read whole.
  const std::string text(600 * 1024, 'x');
  const std::string attribute(300 * 1024, 'y');
  EXPECT_EQ(trace("<r><c a=\"" + attribute + "\">" + text + "</c></r>"), "<r><c a=" + attribute + ">" + text + "</c></r>");
}

// With "<r>" taking 3 bytes, the piece starts anywhere from 12 bytes before the buffer end up to
// exactly at it, and the 300 KiB tail forces a refill after it. ASSERT stops at the first bad
// position rather than reporting every later one.
TEST(XmlReader, LongTextComesInPiecesThatJoinToTheWholeText) {
  // The first buffer ends 256 KiB into the input: a reference, a CR LF pair
  // or a multi-byte character that straddles it is never split between pieces.
  const struct {
    std::string raw, decoded;
  } pieces[] = {{"&amp;", "&"}, {"&#x1F600;", "\xF0\x9F\x98\x80"}, {"\r\n", "\n"}, {"\xC3\xA9", "\xC3\xA9"},
                {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}};
  const std::size_t buffer_end = 256 * 1024;
  for (const auto& piece : pieces) {
    for (std::size_t before = buffer_end - 3 - 12; before <= buffer_end - 3; ++before) {
      const std::string head(before, 'x'), tail(300 * 1024, 'y');
      ASSERT_EQ(trace("<r>" + head + piece.raw + tail + "</r>"), "<r>" + head + piece.decoded + tail + "</r>")
          << piece.decoded << " at " << before;
    }
  }
  // Outside the root only white space may stand, however much of it.
  EXPECT_EQ(trace("<r/>" + std::string(1 << 20, ' ') + "x"),
            "Xml error: junk after document element (part.xml, byte " + std::to_string(4 + (1 << 20) + 1) + ")");
}

// 17 MiB exceeds the 16 MiB bound. The attribute error points at its tag (byte 0), and the comment
// error points at the start of "<!--" (byte 3).
TEST(XmlReader, BoundsMarkupThatIsNotText) {
  const std::string long_value(17 << 20, 'v');
  EXPECT_EQ(trace("<r a=\"" + long_value + "\"/>"), "Xml error: markup longer than 16 MiB (part.xml, byte 0)");
  EXPECT_EQ(trace("<r><!--" + long_value + "--></r>"), "Xml error: markup longer than 16 MiB (part.xml, byte 3)");
}

}  // namespace
}  // namespace quarnel::sheet
