/*
 * Assembles the application context from compiled-in configuration, icon and package data, taking
 * over the given asset table by move.
 */
#include "app_context.h"

namespace quarnel {

AppContext build_app_context(AssetTable assets) {
  AppContext context;
  context.config = build_app_config();
  context.assets = std::move(assets);
  context.default_window_icon = default_window_icon();
  context.package = build_package_info();
  return context;
}

}  // namespace quarnel
