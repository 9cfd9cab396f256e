#pragma once
// What a native dialog may be given: GTK lays a label out in time that grows
// faster than its length, so a text from a file (a column name, a path) could
// freeze the window for minutes. Every text goes through here first.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarnel {

inline constexpr std::size_t kDialogTextChars = 4000;

// At most `max_chars` characters of valid UTF-8 `text`: a longer one is cut
// on a character boundary and ends in "…" (which counts as one of them).
std::string bounded_dialog_text(std::string_view text, std::size_t max_chars = kDialogTextChars);

}  // namespace quarnel
