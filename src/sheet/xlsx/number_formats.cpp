#include "sheet/xlsx/number_formats.h"

namespace quarnel::sheet {

bool is_date_time_format_id(std::uint32_t id) {
  return (id >= 14 && id <= 22) ||  // dates, times, date and time
         (id >= 27 && id <= 36) ||  // East Asian dates
         (id >= 45 && id <= 47) ||  // mm:ss, [h]:mm:ss, mmss.0
         (id >= 50 && id <= 58);    // East Asian dates
}

bool is_date_time_format_code(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    switch (c) {
      case '"': {  // literal text
        const std::size_t close = code.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        break;
      }
      case '\\':  // an escaped character
      case '_':   // space as wide as the next character
      case '*':   // fill with the next character
        ++i;
        break;
      case '[': {  // colour, condition, locale, or an elapsed-time token
        const std::size_t close = code.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view inside = code.substr(i + 1, close - i - 1);
        if (!inside.empty() && inside.find_first_not_of(inside[0]) == std::string_view::npos) {
          const char unit = inside[0];
          if (unit == 'h' || unit == 'H' || unit == 'm' || unit == 'M' || unit == 's' || unit == 'S') return true;
        }
        i = close;
        break;
      }
      default:
        switch (c) {
          case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y':
          case 'h': case 'H': case 's': case 'S':
            return true;
          default:
            break;
        }
    }
  }
  return false;
}

}  // namespace quarnel::sheet
