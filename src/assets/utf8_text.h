#pragma once

#include <string>
#include <string_view>

namespace quarnel {

/** The bytes as UTF-8, each ill-formed sequence replaced by U+FFFD (maximal subparts, as WHATWG decodes). */
std::string utf8_lossy(std::string_view bytes);
/** The same, taking the bytes: well-formed bytes come back as they are, without a copy. */
std::string utf8_lossy(std::string&& bytes);

/** True when the bytes are well-formed UTF-8 throughout. */
bool is_utf8(std::string_view bytes);

/** Decodes %XX escapes; a "%" not followed by two hex digits stays as it is. The result may not be UTF-8. */
std::string percent_decode(std::string_view text);

}  // namespace quarnel
