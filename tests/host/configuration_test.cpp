/*
 * Pins the built-in application settings against literal expectations: the content security policy
 * built around the build_settings origins, the single main window and its flags, the updater
 * plugin entry, the package information, the default window icon's pixels, and the
 * semantic-version parser and its ordering. Each test calls a builder and compares fields one by
 * one, so a changed setting needs its expectation changed here too.
 */
#include <gtest/gtest.h>

#include "app_config.h"
#include "app_context.h"
#include "build_settings.h"
#include "semantic_version.h"

namespace quarnel {
namespace {

TEST(Configuration, PolicyTextIsTheConfiguredOne) {
  // The two report origins sit after "connect-src 'self'", each preceded by one space, and the
  // directive ends with ";" before img-src.
  const std::string expected = std::string(
                                   "default-src 'self'; script-src 'self' 'unsafe-inline' 'unsafe-eval'; "
                                   "style-src 'self' 'unsafe-inline'; connect-src 'self' ") +
                               build_settings::kBugReportOrigin + " " + build_settings::kErrorReportingOrigin +
                               "; img-src 'self' data: blob:;";
  EXPECT_EQ(build_app_config().content_security_policy, expected);
}

TEST(Configuration, ConnectOriginsAreHttps) {
  EXPECT_EQ(std::string_view(build_settings::kBugReportOrigin).substr(0, 8), "https://");
  EXPECT_EQ(std::string_view(build_settings::kErrorReportingOrigin).substr(0, 10), "https://*.");
}

TEST(Configuration, IdentityWindowAndPlugins) {
  const AppConfig c = build_app_config();
  EXPECT_EQ(c.product_name, "Quarnel");
  EXPECT_EQ(c.version, "0.4.4");
  EXPECT_EQ(c.identifier, "com.quarnelwire.app");
  ASSERT_EQ(c.windows.size(), 1u);
  const MainWindowConfig& w = c.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Quarnel - Intelligent Wire Harness Visualizer");
  EXPECT_EQ(w.width, 1280);
  EXPECT_EQ(w.height, 800);
  EXPECT_TRUE(w.maximized);
  EXPECT_FALSE(w.center);
  EXPECT_TRUE(w.resizable && w.maximizable && w.minimizable && w.closable && w.decorations && w.visible &&
              w.focus && w.drag_drop_enabled);
  EXPECT_FALSE(w.fullscreen || w.always_on_top || w.skip_taskbar || w.transparent);
  EXPECT_EQ(c.dev_url, "http://localhost:5173/");
  EXPECT_EQ(c.frontend_dist, "../dist");
  EXPECT_EQ(c.bundle_icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                      "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_EQ(c.bundle_license_file, "license.rtf");

  // The updater must be the only plugin entry.
  ASSERT_EQ(c.plugins.size(), 1u);
  const auto& updater = c.plugins.at("updater");
  EXPECT_EQ(updater.at("active"), true);
  ASSERT_EQ(updater.at("endpoints").size(), 1u);
  EXPECT_EQ(updater.at("endpoints")[0], build_settings::kUpdateEndpoint);
  EXPECT_EQ(updater.at("pubkey"), build_settings::kUpdatePublicKey);
}

TEST(Configuration, PackageInformation) {
  const PackageInfo p = build_package_info();
  EXPECT_EQ(p.name, "Quarnel");
  EXPECT_EQ(p.version.to_string(), "0.4.4");
  // Empty pre-release and build parts mean a plain release.
  EXPECT_EQ(p.version, (SemanticVersion{0, 4, 4, "", ""}));
  EXPECT_EQ(p.description, "Intelligent wire harness visualization and data parsing tool");
  EXPECT_EQ(p.short_name, "quarnel");
}

TEST(Configuration, DefaultWindowIconIs32By32Rgba) {
  auto icon = default_window_icon();
  // 4096 bytes is 32 × 32 pixels × 4 RGBA channels.
  ASSERT_EQ(icon.size(), 4096u);
  // The corner lies outside the rounded tile (transparent); the centre is a white square.
  EXPECT_EQ(icon[3], 0);
  // Pixel (row 16, column 16) starts at (16 × 32 + 16) × 4 = 2112; that byte is red and the one 3
  // further on is alpha.
  const std::size_t centre = (16 * 32 + 16) * 4;
  EXPECT_GT(icon[centre], 200);
  EXPECT_EQ(icon[centre + 3], 255);
}

TEST(SemanticVersion, ParsesAndOrders) {
  // Rejected: a missing patch number, a leading zero, an empty pre-release and a "v" prefix.
  EXPECT_FALSE(parse_semantic_version("0.4"));
  EXPECT_FALSE(parse_semantic_version("01.4.4"));
  EXPECT_FALSE(parse_semantic_version("0.4.4-"));
  EXPECT_FALSE(parse_semantic_version("v0.4.4"));
  // Numeric pre-release identifiers have no leading zero; build metadata may.
  EXPECT_FALSE(parse_semantic_version("1.0.0-01"));
  // "0a" is alphanumeric, so its leading zero is allowed.
  EXPECT_TRUE(parse_semantic_version("1.0.0-0a"));
  EXPECT_TRUE(parse_semantic_version("1.2.3+001"));
  EXPECT_TRUE(parse_semantic_version("1.2.3-rc.0+001.02"));
  // Each entry ranks below the next: a pre-release below its release, shorter below longer when
  // the leading identifiers match (alpha < alpha.1), numeric below alphanumeric (1 < beta), and
  // numbers compared as numbers (2 < 11, 4 < 10).
  const char* ordered[] = {"0.4.3", "0.4.4-alpha", "0.4.4-alpha.1", "0.4.4-alpha.beta", "0.4.4-beta.2",
                           "0.4.4-beta.11", "0.4.4", "0.4.10", "1.0.0"};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    auto a = parse_semantic_version(ordered[i]), b = parse_semantic_version(ordered[i + 1]);
    ASSERT_TRUE(a && b) << ordered[i];
    EXPECT_LT(*a, *b) << ordered[i] << " < " << ordered[i + 1];
  }
  // Build metadata is ignored when versions are compared.
  EXPECT_EQ(*parse_semantic_version("0.4.4+build.7"), *parse_semantic_version("0.4.4"));
}

}  // namespace
}  // namespace quarnel
