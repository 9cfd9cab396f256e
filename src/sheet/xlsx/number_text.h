// Numbers as the workbook's XML writes them.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/result.h"

namespace quarnel::sheet {

// A decimal floating-point text; "Parse float error: ..." when it is none.
// Values too large for a double read as infinities.
Result<double> parse_float(std::string_view text);

// An unsigned decimal integer; "Parse integer error: ..." when it is none.
Result<std::uint64_t> parse_unsigned(std::string_view text);

}  // namespace quarnel::sheet
