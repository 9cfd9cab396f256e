// Compact JSON indented for the project file: the bytes must be what the
// page's JSON.stringify(value, null, 2) writes, and anything that is not one
// compact JSON value must be refused rather than written.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "assets/json_indent.h"
#include "assets/json_whitespace.h"

namespace quarnel::testing {
namespace {

std::string source_file(const std::string& path) {
  std::ifstream in(std::string(QUARNEL_SOURCE_DIR "/") + path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The indented text as one string, or why it was refused.
std::string indented(std::string_view compact) {
  std::string text;
  auto result = indent_json(compact, [&](std::string_view piece) {
    text += piece;
    return true;
  });
  return result ? text : "refused: " + result.error();
}

TEST(JsonIndent, WritesWhatTwoSpaceStringifyWrites) {
  const std::pair<std::string, std::string> cases[] = {
      {"{}", "{}"},
      {"[]", "[]"},
      {"1", "1"},
      {"\"a\"", "\"a\""},
      {"null", "null"},
      {"-0.5e+12", "-0.5e+12"},
      {"[1]", "[\n  1\n]"},
      {"{\"a\":1,\"b\":[true,false,null]}", "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    false,\n    null\n  ]\n}"},
      {"[[],{},[[]],[{}]]", "[\n  [],\n  {},\n  [\n    []\n  ],\n  [\n    {}\n  ]\n]"},
      {"{\"a\":{},\"b\":[]}", "{\n  \"a\": {},\n  \"b\": []\n}"},
      // Strings as they are: quotes, escapes and structure inside them, and UTF-8.
      {"[\"q\\\"\",\"\\\\\",\"\\\\\\\"\",\"{}\",\"[,]\",\": \"]",
       "[\n  \"q\\\"\",\n  \"\\\\\",\n  \"\\\\\\\"\",\n  \"{}\",\n  \"[,]\",\n  \": \"\n]"},
      {"{\"k\\\"{\":\"\\u0000\\ud800\\n\\/\",\"\xC3\xBC\":\"\xF0\x9F\x94\x8C\"}",
       "{\n  \"k\\\"{\": \"\\u0000\\ud800\\n\\/\",\n  \"\xC3\xBC\": \"\xF0\x9F\x94\x8C\"\n}"},
      {"{\"\":\"\"}", "{\n  \"\": \"\"\n}"},
  };
  for (const auto& [compact, expected] : cases) EXPECT_EQ(indented(compact), expected) << compact;
}

TEST(JsonIndent, RefusesAnythingButOneCompactValue) {
  const std::string refused = "refused: the text is not compact JSON";
  const std::string cases[] = {
      "", " ", "{ }", "[1 ]", "[1,\n2]", " 1", "1 ", "{\"a\" :1}", "{\"a\": 1}",
      // Grammar: commas, keys, closes, and what follows the one value.
      "[1,]", "[,1]", "{\"a\":1,}", "{1:2}", "{\"a\"}", "{\"a\":}", "{\"a\",1}", "[1:2]", "[1}", "{\"a\":1]", "[[1]",
      "[1]]", "[1][2]", "{}x", "1,2",
      // Strings: unclosed, bad escapes, raw control characters.
      "\"", "[\"a]", "[\"a\\\"]", "[\"\\x\"]", "[\"\\u12G4\"]", "[\"\\u12\"]", "[\"a\nb\"]", "[\"a\tb\"]",
      std::string("[\"\0\"]", 5), "'a'",
      // Numbers and literals as JSON spells them.
      "01", "-", "1.", "1e", "1e+", ".5", "+1", "-01", "0x1", "NaN", "Infinity", "tru", "nul", "True", "[truex]",
      // Bytes that are not UTF-8: cut, overlong, a surrogate; and any outside a string.
      "[\"\xC3\"]", "[\"\xC0\xAF\"]", "[\"\xED\xA0\x80\"]", "\xC3\xA9", "[1,\xC2\xA0" "2]",
  };
  for (const std::string& text : cases) EXPECT_EQ(indented(text), refused) << text;
}

// Strings are scanned eight bytes at a time: a quote, an escape or a control
// character at every place of a word, and the bytes around it, must count.
TEST(JsonIndent, StringsEndWhereverTheirQuoteFalls) {
  for (std::size_t before = 0; before <= 17; ++before) {
    for (std::size_t after = 0; after <= 9; ++after) {
      const std::string head(before, 'a'), tail(after, 'b');
      const std::pair<std::string, bool> middles[] = {
          {"", true},           {"\\\"", true},     {"\\\\", true}, {"\\u00e9", true}, {"\xC3\xA9", true},
          {"\x7F", true},       {"\x1F", false},     {"\n", false},    {std::string(1, '\0'), false},
      };
      for (const auto& [middle, kept] : middles) {
        const std::string value = "\"" + head + middle + tail + "\"";
        EXPECT_EQ(indented("[" + value + ",1]"), kept ? "[\n  " + value + ",\n  1\n]" : "refused: the text is not compact JSON")
            << before << " " << after << " " << middle;
      }
    }
  }
}

TEST(JsonIndent, NestingStopsAtTheLimit) {
  const std::size_t limit = kMaxJsonIndentDepth;
  const std::string deepest = std::string(limit, '[') + "1" + std::string(limit, ']');
  const std::string text = indented(deepest);
  ASSERT_EQ(text.substr(0, 3), "[\n ");
  EXPECT_NE(text.find("\n" + std::string(2 * limit, ' ') + "1\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\n]");
  const std::string deeper = std::string(limit + 1, '[') + "1" + std::string(limit + 1, ']');
  EXPECT_EQ(indented(deeper), "refused: the JSON text nests deeper than 1000 levels");
  // Empty containers do not open a level.
  EXPECT_EQ(indented(std::string(limit, '[') + "[]" + std::string(limit, ']')).find("refused"), std::string::npos);
}

// Files as the page's own JSON.stringify wrote them: awkward strings, numbers
// and empty containers (tests/bridge/fixtures/make_json_cases.mjs), and the
// example workspace's project.
TEST(JsonIndent, GivesBackTheIndentedFilesByteForByte) {
  const std::string compact = source_file("tests/bridge/fixtures/json_cases.compact.json");
  const std::string expected = source_file("tests/bridge/fixtures/json_cases.indented.json");
  ASSERT_FALSE(compact.empty());
  EXPECT_EQ(indented(compact), expected);

  const std::string project = source_file("ui/workspace/examples/Example_Project.qnl");
  ASSERT_GT(project.size(), 1000u);
  EXPECT_EQ(indented(without_json_white_space(project)), project);
}

}  // namespace
}  // namespace quarnel::testing
