/*
 * Builds one answer's Content-Security-Policy from the configured text. It parses the text into
 * directives and adds the page's script hashes to script-src. It replaces each style placeholder
 * in the body with a new nonce and lists that nonce in style-src. The directives are then written
 * back out as the header.
 */
#include "content_security.h"

#include <algorithm>
#include <vector>

#include "app_config.h"
#include "common/random.h"
#include "page_origin.h"

namespace quarnel {
namespace {

// Finds a directive by name or appends an empty one, so adding to a directive absent from the
// configured policy creates it.
CspDirective& directive(std::vector<CspDirective>& directives, std::string_view name) {
  auto it = std::find_if(directives.begin(), directives.end(), [&](const auto& d) { return d.name == name; });
  if (it != directives.end()) return *it;
  return directives.emplace_back(CspDirective{std::string(name), {}});
}

// 'self' is added only when the directive lacks it, so it appears once however many sources
// follow.
void add_source(CspDirective& d, std::string source) {
  if (std::find(d.sources.begin(), d.sources.end(), "'self'") == d.sources.end()) d.sources.push_back("'self'");
  d.sources.push_back(std::move(source));
}

}  // namespace

std::uint64_t fresh_nonce() { return random_u64(); }

SecuredPage secure_page(std::string body, std::string_view configured_policy,
                        std::span<const std::string> script_hashes,
                        const std::function<std::uint64_t()>& next_nonce) {
  auto directives = parse_csp(configured_policy);
  if (!script_hashes.empty()) {
    auto& scripts = directive(directives, "script-src");
    for (const auto& h : script_hashes) add_source(scripts, h);
  }
  std::vector<std::uint64_t> nonces;
  std::string out;
  out.reserve(body.size());
  std::size_t from = 0;
  // Each search resumes after the last replacement, so inserted digits are never rescanned. For
  // example, two placeholders make two next_nonce calls and two style-src entries.
  for (auto at = body.find(kStyleNoncePlaceholder); at != std::string::npos;
       at = body.find(kStyleNoncePlaceholder, from)) {
    std::uint64_t n = next_nonce();
    nonces.push_back(n);
    out.append(body, from, at - from);
    out += std::to_string(n);
    from = at + kStyleNoncePlaceholder.size();
  }
  out.append(body, from, std::string::npos);
  if (!nonces.empty()) {
    auto& styles = directive(directives, "style-src");
    for (auto n : nonces) add_source(styles, "'nonce-" + std::to_string(n) + "'");
  }
  return {std::move(out), csp_text(directives)};
}

}  // namespace quarnel
