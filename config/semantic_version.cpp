/*
 * Parses, prints and orders semantic versions. parse_semantic_version strips the build after the
 * first '+', then the pre-release after the first '-', and requires the rest to be three
 * dot-separated numbers. The helpers split on dots and check identifier characters and leading
 * zeros. compare orders by the numbers, then by pre-release identifiers, and ignores the build.
 */
#include "semantic_version.h"

#include <charconv>
#include <vector>

namespace quarnel {
namespace {

bool is_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// from_chars reports values above the uint64 range as an error, so "18446744073709551616" is
// refused rather than wrapped.
std::optional<std::uint64_t> parse_number(std::string_view s) {
  // No leading zeros, as semver requires.
  if (!is_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Keeps empty pieces: "a..b" gives a, empty, b, and an empty text gives one empty piece. Both
// callers refuse empty pieces.
std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

bool valid_identifiers(std::string_view s, bool numeric_without_leading_zero) {
  for (std::string_view part : split_dots(s)) {
    if (part.empty()) return false;
    for (char c : part)
      if (!is_identifier_char(c)) return false;
    if (numeric_without_leading_zero && is_digits(part) && part.size() > 1 && part[0] == '0') return false;
  }
  return true;
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion v;
  // The '+' is found first, so a '-' inside the build, as in 1.0.0+exp-1, stays in the build. A
  // text ending in '+' or '-' leaves an empty identifier and is refused.
  if (auto plus = text.find('+'); plus != std::string_view::npos) {
    v.build = std::string(text.substr(plus + 1));
    // Build identifiers may keep leading zeros, so "001" passes, while numeric pre-release
    // identifiers may not.
    if (!valid_identifiers(v.build, false)) return std::nullopt;
    text = text.substr(0, plus);
  }
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    v.pre_release = std::string(text.substr(dash + 1));
    if (!valid_identifiers(v.pre_release, true)) return std::nullopt;
    text = text.substr(0, dash);
  }
  auto core = split_dots(text);
  if (core.size() != 3) return std::nullopt;
  auto major = parse_number(core[0]);
  auto minor = parse_number(core[1]);
  auto patch = parse_number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

std::string SemanticVersion::to_string() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) s += "-" + pre_release;
  if (!build.empty()) s += "+" + build;
  return s;
}

std::strong_ordering compare(const SemanticVersion& a, const SemanticVersion& b) {
  if (auto c = a.major <=> b.major; c != 0) return c;
  if (auto c = a.minor <=> b.minor; c != 0) return c;
  if (auto c = a.patch <=> b.patch; c != 0) return c;
  // A version without pre-release ranks above one with it.
  if (a.pre_release.empty() || b.pre_release.empty())
    return a.pre_release.empty() <=> b.pre_release.empty();
  // Both versions have a pre-release from here on. A numeric identifier ranks below an
  // alphanumeric one, so 1.0.0-1 < 1.0.0-alpha, and 9 ranks below 10 by length.
  auto pa = split_dots(a.pre_release);
  auto pb = split_dots(b.pre_release);
  for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    bool na = is_digits(pa[i]), nb = is_digits(pb[i]);
    if (na && nb) {
      if (auto c = pa[i].size() <=> pb[i].size(); c != 0) return c;  // no leading zeros: length orders
      if (auto c = pa[i].compare(pb[i]) <=> 0; c != 0) return c;
    } else if (na != nb) {
      return na ? std::strong_ordering::less : std::strong_ordering::greater;
    } else if (auto c = pa[i].compare(pb[i]) <=> 0; c != 0) {
      return c;
    }
  }
  // When every shared identifier is equal, the longer list ranks higher, so 1.0.0-alpha <
  // 1.0.0-alpha.1.
  return pa.size() <=> pb.size();
}

}  // namespace quarnel
