/*
 * Answers page requests from the embedded asset table. The request URI becomes a path, and its
 * candidate keys are tried in order. The body is inflated here or taken from one already inflated
 * on another thread. HTML is made UTF-8 and, when a policy is configured, secured with nonces and
 * hashes. Failures answer 500 with a plain-text reason.
 */
#include "page_serving.h"

#include <algorithm>

#include "brotli_inflate.h"
#include "content_security.h"
#include "page_origin.h"
#include "request_path.h"
#include "utf8_text.h"

namespace quarnel {
namespace {

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string content_type_of(std::string_view key) {
  if (ends_with(key, ".html")) return "text/html";
  if (ends_with(key, ".svg")) return "image/svg+xml";
  if (ends_with(key, ".ttf")) return "font/ttf";
  // A module script must come with a JavaScript type, or the page's import is refused.
  if (ends_with(key, ".js")) return "text/javascript";
  return "application/octet-stream";
}

AssetResponse error_response(std::string text) {
  return {500, "text/plain", {}, std::move(text)};
}

}  // namespace

// An unknown key gives an entry with no future, which serve_asset skips through its valid() check.
InflatedAhead inflate_ahead(const AssetTable& table, std::string key) {
  const EmbeddedAsset* asset = table.find(key);
  if (!asset) return {std::move(key), {}};
  // The body is constant data of the executable: the thread needs nothing else.
  return {std::move(key), std::async(std::launch::async, [compressed = asset->compressed] {
            return brotli_inflate(compressed);
          })};
}

AssetResponse serve_asset(const AssetTable& table, std::string_view policy, std::string_view uri,
                          std::span<InflatedAhead> ahead) {
  const std::string path = request_path(uri);
  const EmbeddedAsset* asset = nullptr;
  std::string key;
  for (auto& candidate : lookup_keys(path)) {
    if ((asset = table.find(candidate))) {
      key = std::move(candidate);
      break;
    }
  }
  if (!asset) return error_response("asset not found: " + path);

  // get() consumes the future, so a prefetched body serves at most one request. A later request
  // for the same key inflates the body again.
  auto early = std::find_if(ahead.begin(), ahead.end(), [&](const auto& a) { return a.key == key && a.body.valid(); });
  auto body = early != ahead.end() ? early->body.get() : brotli_inflate(asset->compressed);
  if (!body) return error_response("asset could not be inflated: " + key);

  AssetResponse response;
  response.content_type = content_type_of(key);
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(kPageOrigin));
  if (ends_with(key, ".html")) {
    std::string text = utf8_lossy(std::move(*body));
    // An empty policy serves the page unchanged, with no policy header and no placeholder
    // replaced.
    if (policy.empty()) {
      response.body = std::move(text);
    } else {
      auto secured = secure_page(std::move(text), policy, table.hashes_of(key));
      response.body = std::move(secured.body);
      response.headers.emplace_back("Content-Security-Policy", std::move(secured.header));
    }
  } else {
    response.body = std::move(*body);
  }
  return response;
}

}  // namespace quarnel
