#pragma once
// The two network steps of an update: the check against the manifest
// endpoints and the download with its signature check. Blocking; run on a
// worker thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.h"
#include "updater/http_client.h"
#include "updater/manifest.h"

namespace quarnel::updater {

// What one update may take. The page offers no way to change these; tests do.
struct UpdateLimits {
  std::uint64_t manifest_bytes = std::uint64_t{1} << 20;
  std::uint64_t package_bytes = std::uint64_t{512} << 20;
  // A request that receives no byte for this long ends with an error.
  std::chrono::seconds stall{60};
};

struct UpdateSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;  // base64 of a minisign public-key file
  SemanticVersion running;
  std::string package_kind;  // empty for a copy that was not packaged
  std::string user_agent;
  // Test builds: a certificate trusted besides the system's authorities.
  std::string trusted_certificate;
  UpdateLimits limits = {};
};

inline constexpr const char kNoUpdateKeyText[] =
    "No update key is configured in this build, so no update can be verified; updates are refused";

struct FoundUpdate {
  ReleaseManifest manifest;
  PackageChoice package;
};

// The check's options; the page passes none.
struct CheckOptions {
  RequestOptions request;
  std::optional<std::string> target;  // an explicit package key instead of this computer's
  bool allow_downgrades = false;      // any other version counts as an update
};

// No update: an empty optional (a 204, or a version that is not newer).
Result<std::optional<FoundUpdate>> check_for_update(const UpdateSettings& settings, const CheckOptions& options = {});

// Each download event as the page receives it: {"event": ..., "data": ...}.
using DownloadEvents = std::function<void(nlohmann::json)>;

// The verified package bytes. "Finished" is sent once they are verified.
Result<std::string> download_package(const UpdateSettings& settings, const PackageChoice& package,
                                     const DownloadEvents& events, const RequestOptions& options = {});

}  // namespace quarnel::updater
