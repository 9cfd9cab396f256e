// Texts in workbook XML write characters that XML cannot hold (such as a
// carriage return) as _xHHHH_, and a literal "_x" sequence as _x005F_x.
#pragma once

#include <string>

namespace quarnel::sheet {

// Replaces every _xHHHH_ escape by its character, in place.
void unescape_ooxml_text(std::string& text);

}  // namespace quarnel::sheet
