#pragma once

#include <filesystem>

#include "app_config.h"

namespace quarnel {

/** The application's local-data folder: the user data folder ($XDG_DATA_HOME) / identifier. */
std::filesystem::path app_local_data_dir(const AppConfig& config);
/** The application's cache folder: the user cache folder ($XDG_CACHE_HOME) / identifier. */
std::filesystem::path app_cache_dir(const AppConfig& config);
/** Where the web view keeps local storage and its other website data. */
std::filesystem::path web_view_data_dir(const AppConfig& config);

}  // namespace quarnel
