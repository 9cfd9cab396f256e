/*
 * Fetches the release manifest from the first configured endpoint that yields one, picks the
 * package for this computer and compares versions, then downloads that package and checks its
 * minisign signature before handing back the bytes. Both steps go through http_get with two
 * callbacks: the first sees the response head and decides whether the body is read, the second
 * receives body chunks. The callbacks only write into locals captured by reference, and those
 * locals are inspected once http_get has returned. Size limits from settings.limits are checked
 * against the announced length and again against the bytes actually received.
 */
#include "updater/update_client.h"

#include <limits>

#include "updater/http_client.h"
#include "updater/minisign.h"

namespace quarnel::updater {

namespace {

using nlohmann::json;

// Any 2xx counts, so 204 passes here and is told apart by the callers.
bool is_success(unsigned status) { return status >= 200 && status <= 299; }

// "1 MiB" for whole mebibytes, "<n> bytes" otherwise.
std::string size_text(std::uint64_t bytes) {
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  // 1048576 gives "1 MiB" and 512 << 20 gives "512 MiB", but 1572864 is not a whole multiple and
  // gives "1572864 bytes"; anything under 1 MiB is always given in bytes.
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string too_large_text(std::string_view what, std::uint64_t limit) {
  return std::string(what) + " is larger than the " + size_text(limit) + " an update may take";
}

// An empty key, or one made only of spaces, tabs and line breaks, counts as no key.
bool has_key(std::string_view pubkey) {
  return pubkey.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

}  // namespace

Result<std::optional<FoundUpdate>> check_for_update(const UpdateSettings& settings, const CheckOptions& options) {
  std::optional<Error> remembered;
  std::optional<ReleaseManifest> manifest;
  // Endpoints are tried in order. A transport failure or a non-2xx status moves on to the next
  // one, but a 204, an oversized body or an unreadable manifest ends the whole check at once.
  for (const std::string& configured : settings.endpoints) {
    std::string endpoint = endpoint_address(configured, settings.running.to_string(), settings.package_kind);
    unsigned status = 0;
    std::string body;
    bool too_large = false;
    const std::uint64_t limit = settings.limits.manifest_bytes;
    Status fetched = http_get(HttpGet{endpoint, "application/json", settings.user_agent, settings.trusted_certificate,
                                      [&](const ResponseHead& head) {
                                        status = head.status;
                                        // A Content-Length over the limit refuses the body before
                                        // any byte is read; without a length the chunk callback
                                        // does the counting.
                                        too_large = head.content_length && *head.content_length > limit;
                                        // A 204, a failure status or an oversized body is not read.
                                        return is_success(status) && status != 204 && !too_large;
                                      },
                                      [&](std::string_view chunk) {
                                        // With a 1 MiB limit, 1048000 bytes kept and a 1000-byte
                                        // chunk arriving, too_large becomes true, the chunk is
                                        // dropped and reading stops; the flag stays set, so the
                                        // check after http_get sees it.
                                        too_large = body.size() + chunk.size() > limit;
                                        if (!too_large) body.append(chunk);
                                        return !too_large;
                                      },
                                      options.request, settings.limits.stall});
    if (!fetched) {
      remembered = fetched.take_error();
      continue;
    }
    if (!is_success(status)) continue;
    if (status == 204) return std::optional<FoundUpdate>();
    if (too_large) return failure(too_large_text("the release JSON", limit));
    auto read = read_manifest(body);
    if (!read) return read.take_error();
    manifest = std::move(*read);
    break;
  }
  if (!manifest) {
    // Each transport failure overwrites the previous one, so only the last is reported, and only
    // when no endpoint gave a manifest; an empty endpoint list or only failure statuses give
    // kNoValidReleaseText.
    if (remembered) return std::move(*remembered);
    return failure(kNoValidReleaseText);
  }
  // The package is chosen before the versions are compared.
  auto keys = options.target ? std::vector<std::string>{*options.target} : package_keys(settings.package_kind);
  auto package = choose_package(*manifest, keys);
  if (!package) return package.take_error();
  // With allow_downgrades the arguments are also tried swapped, so a manifest version on the other
  // side of the running one counts too.
  bool newer = is_update(manifest->version, settings.running) ||
               (options.allow_downgrades && is_update(settings.running, manifest->version));
  if (!newer) return std::optional<FoundUpdate>();
  return std::optional<FoundUpdate>(FoundUpdate{std::move(*manifest), std::move(*package)});
}

Result<std::string> download_package(const UpdateSettings& settings, const PackageChoice& package,
                                     const DownloadEvents& events, const RequestOptions& options) {
  // Nothing could be verified: nothing is fetched.
  if (!has_key(settings.pubkey)) return failure(kNoUpdateKeyText);
  const std::uint64_t limit = settings.limits.package_bytes;
  std::string bytes;
  std::optional<std::string> refused;
  std::optional<std::uint64_t> announced;
  bool started = false;
  Status fetched = http_get(HttpGet{
      package.url, "application/octet-stream", settings.user_agent, settings.trusted_certificate,
      [&](const ResponseHead& head) {
        // Returning false stops the body from being read; the refusal text is only reported after
        // http_get returns.
        if (!is_success(head.status)) {
          refused = "Download request failed with status: " + std::to_string(head.status) + " " + head.reason;
          return false;
        }
        announced = head.content_length;
        if (announced && *announced > limit) {
          refused = too_large_text("the update package the server announces", limit);
          return false;
        }
        // The reservation happens only after the announced length has passed the limit, so it
        // never exceeds package_bytes.
        if (announced) bytes.reserve(static_cast<std::size_t>(*announced));
        return true;
      },
      [&](std::string_view chunk) {
        // This check still holds when the length was never announced or understates the real body.
        if (bytes.size() + chunk.size() > limit) {
          refused = too_large_text("the update package", limit);
          return false;
        }
        // "Started" goes out on the first chunk rather than on the head, so a body with no chunks
        // sends no events at all.
        if (!started) {
          started = true;
          events(json{{"event", "Started"},
                      {"data", {{"contentLength", announced ? json(*announced) : json(nullptr)}}}});
        }
        bytes.append(chunk);
        events(json{{"event", "Progress"}, {"data", {{"chunkLength", chunk.size()}}}});
        return true;
      },
      options, settings.limits.stall});
  // A transport error is reported ahead of any refusal recorded by the callbacks.
  if (!fetched) return fetched.take_error();
  if (refused) return failure(*refused);
  // On failure no "Finished" is sent, although "Started" and "Progress" have already gone out for
  // every byte.
  if (auto verified = verify_encoded(settings.pubkey, package.signature, bytes); !verified) {
    return verified.take_error();
  }
  events(json{{"event", "Finished"}});
  return bytes;
}

}  // namespace quarnel::updater
