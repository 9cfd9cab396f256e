#pragma once

#include <string>

namespace quarnel {

/**
 * The text without the white space that JSON allows beside a structural
 * character ({ } [ ] : ,) or at either end, outside strings: a JSON text gives
 * the same value, a third smaller for an indented one. White space between two
 * other tokens ("1 2") stays, so a text that is not JSON stays so.
 */
std::string without_json_white_space(std::string text);

}  // namespace quarnel
