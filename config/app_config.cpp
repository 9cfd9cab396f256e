/*
 * Builds the application's fixed configuration: the content-security policy both as directive
 * lists and as one text, the updater's plugin entry, and the window, bundle and package settings.
 * build_app_config turns the directives into text through csp_text, and parse_csp reads such a
 * text back into directives. The two round-trip for names and sources that hold no white space or
 * semicolons.
 */
#include "app_config.h"

#include <stdexcept>

#include "build_settings.h"

namespace quarnel {

std::vector<CspDirective> configured_csp_directives() {
  return {
      {"default-src", {"'self'"}},
      {"script-src", {"'self'", "'unsafe-inline'", "'unsafe-eval'"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"connect-src", {"'self'", build_settings::kBugReportOrigin, build_settings::kErrorReportingOrigin}},
      {"img-src", {"'self'", "data:", "blob:"}},
  };
}

// Each directive is written as its name, then each source after a space, then a semicolon, with
// one space between directives. For example, {img-src: 'self', data:} and {default-src: 'self'}
// give "img-src 'self' data:; default-src 'self';". An empty list gives an empty text.
std::string csp_text(const std::vector<CspDirective>& directives) {
  std::string text;
  for (const auto& d : directives) {
    if (!text.empty()) text += ' ';
    text += d.name;
    for (const auto& s : d.sources) text += ' ' + s;
    text += ';';
  }
  return text;
}

std::vector<CspDirective> parse_csp(std::string_view policy) {
  std::vector<CspDirective> out;
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!policy.empty()) {
    auto semi = policy.find(';');
    std::string_view part = policy.substr(0, semi);
    policy = semi == std::string_view::npos ? std::string_view{} : policy.substr(semi + 1);
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < part.size()) {
      while (i < part.size() && is_space(part[i])) ++i;
      std::size_t start = i;
      while (i < part.size() && !is_space(part[i])) ++i;
      if (i > start) tokens.emplace_back(part.substr(start, i - start));
    }
    // A part holding only white space adds no directive, such as the one between doubled
    // semicolons. A name on its own gives a directive with no sources.
    if (tokens.empty()) continue;
    CspDirective d{tokens.front(), {tokens.begin() + 1, tokens.end()}};
    out.push_back(std::move(d));
  }
  return out;
}

nlohmann::json updater_config() {
  return {
      {"active", true},
      {"endpoints", nlohmann::json::array({build_settings::kUpdateEndpoint})},
      {"pubkey", build_settings::kUpdatePublicKey},
  };
}

AppConfig build_app_config() {
  AppConfig c;
  c.windows.push_back(MainWindowConfig{});
  c.content_security_policy = csp_text(configured_csp_directives());
  c.dev_url = "http://localhost:5173/";
  c.frontend_dist = "../dist";
  c.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                    "icons/icon.ico"};
  c.bundle_license_file = "license.rtf";
  c.plugins = nlohmann::json::object({{"updater", updater_config()}});
  return c;
}

PackageInfo build_package_info() {
  auto version = parse_semantic_version("0.4.4");
  if (!version) throw std::logic_error("the package version is not a semantic version");
  return {"Quarnel", *version, "Intelligent wire harness visualization and data parsing tool", "quarnel"};
}

}  // namespace quarnel
