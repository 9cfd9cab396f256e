#pragma once
// The release manifest that the update endpoint answers, the choice of the
// package for this computer and the version rule.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "semantic_version.h"

namespace quarnel::updater {

inline constexpr const char kNoValidReleaseText[] = "Could not fetch a valid release JSON from the remote";

struct ReleaseManifest {
  std::string version_text;
  SemanticVersion version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  nlohmann::json raw;
};

struct PackageChoice {
  std::string url;
  std::string signature;
};

// The reading error's text for a body that is not a release manifest.
Result<ReleaseManifest> read_manifest(std::string_view body);

// "linux-x86_64-<kind>" (when the executable carries a kind), then "linux-x86_64".
std::vector<std::string> package_keys(std::string_view package_kind);

Result<PackageChoice> choose_package(const ReleaseManifest& manifest, const std::vector<std::string>& keys);

// The endpoint with "{{current_version}}", "{{target}}", "{{arch}}" and
// "{{bundle_type}}" (also percent-encoded, %7B%7B...%7D%7D) put in.
std::string endpoint_address(std::string_view endpoint, std::string_view current_version, std::string_view package_kind);

// Only a strictly greater version is an update.
bool is_update(const SemanticVersion& offered, const SemanticVersion& running);

}  // namespace quarnel::updater
