/*
 * Parses the numbers of workbook XML with from_chars, adding a leading plus sign and out-of-range
 * values for floats.
 */
#include "sheet/xlsx/number_text.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace quarnel::sheet {

Result<double> parse_float(std::string_view text) {
  if (text.empty()) return Error{"Parse float error: cannot parse float from empty string"};
  std::string_view digits = text;
  // from_chars rejects a leading '+', so it is skipped; a lone "+" is kept so that it fails as
  // invalid.
  if (digits.size() > 1 && digits[0] == '+') digits.remove_prefix(1);
  double value = 0;
  const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (end != digits.data() + digits.size() || status == std::errc::invalid_argument)
    return Error{"Parse float error: invalid float literal"};
  if (status == std::errc::result_out_of_range) {
    // from_chars leaves the value alone here; strtod gives the infinity or
    // the tiny number the text stands for.
    const std::string terminated(digits);
    value = std::strtod(terminated.c_str(), nullptr);
  }
  return value;
}

Result<std::uint64_t> parse_unsigned(std::string_view text) {
  if (text.empty()) return Error{"Parse integer error: cannot parse integer from empty string"};
  std::uint64_t value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow is checked before leftover characters, so an overlong run of digits reports as too
  // large even with text after it.
  if (status == std::errc::result_out_of_range)
    return Error{"Parse integer error: number too large to fit in target type"};
  if (end != text.data() + text.size() || status != std::errc())
    return Error{"Parse integer error: invalid digit found in string"};
  return value;
}

}  // namespace quarnel::sheet
