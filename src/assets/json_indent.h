#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel {

// Deeper nesting is refused: each level indents every line below it, so a
// small text nested without end would make an output without end.
inline constexpr std::size_t kMaxJsonIndentDepth = 1000;

// Where indented bytes go, piece by piece; false when a piece could not be taken.
using JsonPieceSink = std::function<bool(std::string_view)>;

/**
 * Compact JSON (as `JSON.stringify(value)` writes it: no white space outside
 * strings) indented exactly as `JSON.stringify(value, null, 2)` writes it:
 * each member and element on its own line two blanks deeper, ": " after a
 * key, empty objects and arrays kept as {} and [], strings byte for byte.
 * The bytes go to `put` in pieces as they are made. A text that is not one
 * well-formed compact JSON value in UTF-8 fails with why, part of it perhaps
 * already handed on; a `put` that answers false fails it with an empty text.
 */
Status indent_json(std::string_view compact, const JsonPieceSink& put);

}  // namespace quarnel
