#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quarnel {

/** The inflated bytes, or nothing when the data is not a complete brotli stream. */
std::optional<std::string> brotli_inflate(std::span<const std::uint8_t> compressed);

}  // namespace quarnel
