/*
 * Derives the per-user folders by joining GLib's XDG data or cache directory with the configured
 * identifier. Web view data sits in a "webview" subfolder of the data folder.
 */
#include "app_paths.h"

#include <glib.h>

namespace quarnel {

std::filesystem::path app_local_data_dir(const AppConfig& config) {
  return std::filesystem::path(g_get_user_data_dir()) / config.identifier;
}

std::filesystem::path app_cache_dir(const AppConfig& config) {
  return std::filesystem::path(g_get_user_cache_dir()) / config.identifier;
}

std::filesystem::path web_view_data_dir(const AppConfig& config) {
  return app_local_data_dir(config) / "webview";
}

}  // namespace quarnel
