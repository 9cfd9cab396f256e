#pragma once

#include <future>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "asset_table.h"

namespace quarnel {

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// One asset's body being inflated ahead of its request, for that one request.
struct InflatedAhead {
  std::string key;
  std::future<std::optional<std::string>> body;
};

/** Starts inflating the asset of `key` on a thread of its own (an unknown key gives none). */
InflatedAhead inflate_ahead(const AssetTable& table, std::string key);

/**
 * Answers one request for the page's own origin from the table: the lookup of
 * the request path, the inflated body, the content type and, for a page, the
 * content-security header of this answer. `policy` is the configured policy
 * text; empty means no header and no nonces. When one of `ahead` holds the
 * body of the key that answers, that body is taken (once) instead of inflating
 * it here.
 */
AssetResponse serve_asset(const AssetTable& table, std::string_view policy, std::string_view uri,
                          std::span<InflatedAhead> ahead = {});

}  // namespace quarnel
