/*
 * Decodes _xHHHH_ escapes in one pass into a new string, joining a high and a low surrogate escape
 * into one character.
 */
#include "sheet/xlsx/ooxml_text.h"

#include <string_view>

#include "common/hex_code_unit.h"
#include "sheet/shared/utf8.h"

namespace quarnel::sheet {

namespace {

// The UTF-16 code unit of an escape at text[i], or -1.
long escape_at(std::string_view text, std::size_t i) {
  // The length test comes first so that text[i + 6] stays in range.
  if (text.size() - i < 7 || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return -1;
  return hex_code_unit(text, i + 2);
}

}  // namespace

void unescape_ooxml_text(std::string& text) {
  if (text.find("_x") == std::string::npos) return;
  const std::string_view in(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < in.size();) {
    const long unit = in[i] == '_' ? escape_at(in, i) : -1;
    if (unit < 0) {
      out.push_back(in[i++]);
      continue;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const long low = i + 7 < in.size() ? escape_at(in, i + 7) : -1;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // _xD83D__xDE00_ gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and both escapes, 14
        // bytes, are consumed.
        append_utf8(out, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        i += 14;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {  // a lone half of a pair stays as written
      out.append(in.substr(i, 7));
    } else {
      append_utf8(out, static_cast<char32_t>(unit));
    }
    // Scanning resumes after the escape, never inside the output, so _x005F_x000D_ becomes the
    // literal text _x000D_.
    i += 7;
  }
  text = std::move(out);
}

}  // namespace quarnel::sheet
