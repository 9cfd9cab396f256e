/*
 * Checks the JSON text helpers against fixed expectations: plain_decimal_text spells any double in
 * shortest decimal form without an exponent, append_json_number and append_json_string append to
 * an output string, and the two length functions must equal exactly what those writers append.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sheet/shared/json_text.h"

namespace quarnel::sheet {
namespace {

TEST(JsonText, PlainDecimalTextIsShortestAndHasNoExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {3.0, "3"},
      {0.5, "0.5"},
      {-12.0, "-12"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1000000000000000000000"},
      {1.5e-7, "0.00000015"},
      {45306.5, "45306.5"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  // Non-finite values still get a text here ("NaN", "inf", "-inf"), and 1e21 is spelled out digit
  // by digit.
  for (const auto& c : cases) EXPECT_EQ(plain_decimal_text(c.value), c.text);
}

TEST(JsonText, NumbersAndStrings) {
  std::string out;
  append_json_number(out, 3.0);
  out += ' ';
  append_json_number(out, 1e21);
  out += ' ';
  append_json_number(out, 100000.0);
  out += ' ';
  append_json_number(out, 1.5e-7);
  out += ' ';
  append_json_number(out, 1e-8);
  out += ' ';
  append_json_string(out, std::string("a\"b\\c\n\x1f\x7f\xE2\x80\xA8", 11));
  EXPECT_EQ(out, "3 1e+21 100000 0.00000015 1e-08 \"a\\\"b\\\\c\\n\\u001f\x7f\xE2\x80\xA8\"");
  // 32 is the length of the five numbers and their spaces before the string, so the counted length
  // includes both quotes and every escape.
  EXPECT_EQ(json_string_length(std::string("a\"b\\c\n\x1f\x7f\xE2\x80\xA8", 11)), out.size() - 32);
}

// The reply is sized from these lengths before it is written: a length one
// byte too long could refuse a reply that fits the limit.
TEST(JsonText, IntegerLengthIsWhatIsWrittenAndZeroForOtherNumbers) {
  const double whole[] = {0, 9, 10, -1, -9, -10, 99, 100, 1e15, -123456789, 9007199254740991.0, -9007199254740991.0};
  for (const double value : whole) {
    std::string out;
    append_json_number(out, value);
    EXPECT_EQ(json_integer_length(value), out.size()) << out;
  }
  const double others[] = {-0.0, 0.5, -2.25, 9007199254740992.0, 1e21, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  // A zero length marks values not written as plain integers: negative zero, fractions, 2^53 and
  // beyond, and non-finite values.
  for (const double value : others) EXPECT_EQ(json_integer_length(value), 0u) << value;
}

}  // namespace
}  // namespace quarnel::sheet
