#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// One embedded asset: its body, stored brotli-compressed.
struct EmbeddedAsset {
  std::span<const std::uint8_t> compressed;
};

// The compiled-in pages. Keys have one leading "/" ("/index.html"). The bodies
// are constant data of the executable; the table only refers to them.
struct AssetTable {
  std::map<std::string, EmbeddedAsset, std::less<>> entries;
  // Page key -> its content-security hash sources ("'sha256-…'"); HTML pages only.
  std::map<std::string, std::vector<std::string>, std::less<>> script_hashes;

  const EmbeddedAsset* find(std::string_view key) const;
  /** The hash sources of a page; empty for keys that are not HTML pages. */
  std::span<const std::string> hashes_of(std::string_view key) const;
};

/** The table generated at build time from the built pages and the icon. */
AssetTable embedded_asset_table();

}  // namespace quarnel
