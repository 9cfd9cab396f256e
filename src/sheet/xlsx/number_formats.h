// Which number formats make a numeric cell a date, a time or a duration.
#pragma once

#include <cstdint>
#include <string_view>

namespace quarnel::sheet {

// The formats built into spreadsheet programs (ids below 164) that show dates,
// times or durations.
bool is_date_time_format_id(std::uint32_t id);

// A format code that shows a date, a time or a duration: it holds a day,
// month, year, hour, minute or second token (d, m, y, h, s, or an elapsed
// [h], [mm], [ss]) outside quoted text, escaped characters and brackets.
bool is_date_time_format_code(std::string_view code);

}  // namespace quarnel::sheet
