/*
 * Looks up assets and page script hashes by key; the transparent comparison lets a string_view key
 * be used without copying it.
 */
#include "asset_table.h"

namespace quarnel {

const EmbeddedAsset* AssetTable::find(std::string_view key) const {
  auto it = entries.find(key);
  return it == entries.end() ? nullptr : &it->second;
}

std::span<const std::string> AssetTable::hashes_of(std::string_view key) const {
  auto it = script_hashes.find(key);
  if (it == script_hashes.end()) return {};
  return it->second;
}

}  // namespace quarnel
