#pragma once

#include <string_view>

namespace quarnel {

// The origin the window's pages are served from: quarnel://localhost/index.html.
inline constexpr std::string_view kPageScheme = "quarnel";
inline constexpr std::string_view kPageOrigin = "quarnel://localhost";
// The token the page build writes into the style element's nonce attribute
// (ui/build/page-rules.ts writes the same text; the embedding tool checks it).
inline constexpr std::string_view kStyleNoncePlaceholder = "__QUARNEL_STYLE_NONCE__";
// The module that the program's page imports first (START_MODULE in ui/build/page-rules.ts).
inline constexpr std::string_view kStartModuleKey = "/page-start.js";

}  // namespace quarnel
