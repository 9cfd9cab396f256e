#pragma once

#include <cstdint>
#include <span>

#include "app_config.h"
#include "asset_table.h"

namespace quarnel {

// How page script reaches the native side: straight to the bridge, with no
// isolation frame in between.
enum class PageCallPattern { Direct };

// Everything the host knows about the application, built once per run on the
// context thread and then owned by the application until the process ends.
struct AppContext {
  AppConfig config;
  PackageInfo package;
  std::span<const std::uint8_t> default_window_icon;  // 32 x 32 RGBA, constant data
  AssetTable assets;
  PageCallPattern page_call_pattern = PageCallPattern::Direct;
};

/** Fills the context from the compiled-in values; reads nothing from outside the executable. */
AppContext build_app_context(AssetTable assets);

}  // namespace quarnel
