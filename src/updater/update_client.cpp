#include "updater/update_client.h"

#include <limits>

#include "updater/http_client.h"
#include "updater/minisign.h"

namespace quarnel::updater {

namespace {

using nlohmann::json;

// A length the server announces is only a hint for the buffer.
constexpr std::uint64_t kMaxReserve = std::uint64_t{512} << 20;

bool is_success(unsigned status) { return status >= 200 && status <= 299; }

}  // namespace

Result<std::optional<FoundUpdate>> check_for_update(const UpdateSettings& settings, const CheckOptions& options) {
  std::optional<Error> remembered;
  std::optional<ReleaseManifest> manifest;
  for (const std::string& configured : settings.endpoints) {
    std::string endpoint = endpoint_address(configured, settings.running.to_string(), settings.package_kind);
    unsigned status = 0;
    std::string body;
    Status fetched = http_get(HttpGet{endpoint, "application/json", settings.user_agent, settings.trusted_certificate,
                                      [&](const ResponseHead& head) {
                                        status = head.status;
                                        // A 204 or a failure status is not read.
                                        return is_success(status) && status != 204;
                                      },
                                      [&](std::string_view chunk) { body.append(chunk); }, options.request});
    if (!fetched) {
      remembered = fetched.take_error();
      continue;
    }
    if (!is_success(status)) continue;
    if (status == 204) return std::optional<FoundUpdate>();
    auto read = read_manifest(body);
    if (!read) return read.take_error();
    manifest = std::move(*read);
    break;
  }
  if (!manifest) {
    if (remembered) return std::move(*remembered);
    return failure(kNoValidReleaseText);
  }
  // The package is chosen before the versions are compared.
  auto keys = options.target ? std::vector<std::string>{*options.target} : package_keys(settings.package_kind);
  auto package = choose_package(*manifest, keys);
  if (!package) return package.take_error();
  bool newer = is_update(manifest->version, settings.running) ||
               (options.allow_downgrades && is_update(settings.running, manifest->version));
  if (!newer) return std::optional<FoundUpdate>();
  return std::optional<FoundUpdate>(FoundUpdate{std::move(*manifest), std::move(*package)});
}

Result<std::string> download_package(const UpdateSettings& settings, const PackageChoice& package,
                                     const DownloadEvents& events, const RequestOptions& options) {
  std::string bytes;
  std::optional<std::string> refused;
  std::optional<std::uint64_t> announced;
  bool started = false;
  Status fetched = http_get(HttpGet{
      package.url, "application/octet-stream", settings.user_agent, settings.trusted_certificate,
      [&](const ResponseHead& head) {
        if (!is_success(head.status)) {
          refused = "Download request failed with status: " + std::to_string(head.status) + " " + head.reason;
          return false;
        }
        announced = head.content_length;
        if (announced) bytes.reserve(static_cast<std::size_t>(std::min(*announced, kMaxReserve)));
        return true;
      },
      [&](std::string_view chunk) {
        if (!started) {
          started = true;
          events(json{{"event", "Started"},
                      {"data", {{"contentLength", announced ? json(*announced) : json(nullptr)}}}});
        }
        bytes.append(chunk);
        events(json{{"event", "Progress"}, {"data", {{"chunkLength", chunk.size()}}}});
      },
      options});
  if (!fetched) return fetched.take_error();
  if (refused) return failure(*refused);
  events(json{{"event", "Finished"}});
  if (auto verified = verify_encoded(settings.pubkey, package.signature, bytes); !verified) {
    return verified.take_error();
  }
  return bytes;
}

}  // namespace quarnel::updater
