#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "semantic_version.h"

namespace quarnel {

struct MainWindowConfig {
  std::string label = "main";
  std::string url = "index.html";
  std::string title = "Quarnel - Intelligent Wire Harness Visualizer";
  int width = 1280;   // logical pixels, the restored size
  int height = 800;
  bool maximized = true;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool fullscreen = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool transparent = false;
  bool drag_drop_enabled = true;
};

// One directive of the content-security policy: name and sources in order.
struct CspDirective {
  std::string name;
  std::vector<std::string> sources;
};

struct AppConfig {
  std::string product_name = "Quarnel";
  std::string version = "0.4.4";
  std::string identifier = "com.quarnelwire.app";
  std::vector<MainWindowConfig> windows;
  std::string content_security_policy;  // one text, as configured
  std::string dev_url;                  // used by development builds only
  std::string frontend_dist;            // where the build takes the pages; not read at run time
  std::vector<std::string> bundle_icons;
  std::string bundle_license_file;
  nlohmann::json plugins;  // {"updater": UpdaterConfig}
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string description;
  std::string short_name;
};

/** The five configured directives, in order, with the build's two connect-src origins. */
std::vector<CspDirective> configured_csp_directives();
/** Directives written as "name sources; name sources;" (the configured policy text). */
std::string csp_text(const std::vector<CspDirective>& directives);
/** Splits a policy text back into directives (empty parts skipped). */
std::vector<CspDirective> parse_csp(std::string_view policy);

/** The updater's entry of the plugin settings: {"active", "endpoints", "pubkey"}. */
nlohmann::json updater_config();

AppConfig build_app_config();
PackageInfo build_package_info();

/** 32 x 32 pixels, RGBA, row after row: 4096 bytes of constant data. */
inline constexpr int kDefaultWindowIconSize = 32;
std::span<const std::uint8_t> default_window_icon();

}  // namespace quarnel
