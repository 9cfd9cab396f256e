#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

// major.minor.patch with an optional pre-release and build part, as semver.org
// writes them. Pre-release order compares identifiers the way semver does.
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;  // without the leading "-"
  std::string build;        // without the leading "+"; not part of the order

  std::string to_string() const;
};

std::optional<SemanticVersion> parse_semantic_version(std::string_view text);
std::strong_ordering compare(const SemanticVersion& a, const SemanticVersion& b);
inline bool operator==(const SemanticVersion& a, const SemanticVersion& b) { return compare(a, b) == 0; }
inline std::strong_ordering operator<=>(const SemanticVersion& a, const SemanticVersion& b) { return compare(a, b); }

}  // namespace quarnel
