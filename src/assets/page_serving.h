#pragma once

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

/**
 * Answers one request for the page's own origin from the table: the lookup of
 * the request path, the inflated body, the content type and, for a page, the
 * content-security header of this answer. `policy` is the configured policy
 * text; empty means no header and no nonces.
 */
AssetResponse serve_asset(const AssetTable& table, std::string_view policy, std::string_view uri);

}  // namespace quarnel
