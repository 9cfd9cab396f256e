/*
 * Decides WebKit's Skia CPU-painting value from a GL renderer string. It lower-cases the string
 * and looks for any of five software-rasteriser names as substrings.
 */
#include "painting_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace quarnel {

bool is_software_renderer(std::string_view renderer) {
  std::string lower(renderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's rasterisers (zink over lavapipe names llvmpipe too) and the generic names of others.
  static constexpr std::array<std::string_view, 5> kSoftware = {"llvmpipe", "softpipe", "swrast",
                                                                "software rasterizer", "swr"};
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

// The user's value wins. A missing or empty renderer counts as software. For example, "Mesa
// llvmpipe" matches "llvmpipe" and gives "1"; a name without any listed substring gives "0".
std::optional<std::string_view> cpu_rendering_setting(const char* user_value,
                                                      std::optional<std::string_view> renderer) {
  if (user_value != nullptr) return std::nullopt;
  if (!renderer || renderer->empty() || is_software_renderer(*renderer)) return "1";
  return "0";
}

}  // namespace quarnel
