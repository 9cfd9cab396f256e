/*
 * Decides whether a web view shows one of the program's own pages by comparing its URI with the
 * page origin, and evaluates bridge scripts only in such a view.
 */
#include "bridge/page_view.h"

#include <string_view>

#include "page_origin.h"

namespace quarnel {

bool is_own_page(WebKitWebView* view) {
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  // The trailing slash keeps a URI whose text merely extends the origin's from matching; a null
  // view or null URI gives false.
  const std::string own = std::string(kPageOrigin) + "/";
  return uri && std::string_view(uri).substr(0, own.size()) == own;
}

void run_bridge_script(WebKitWebView* view, const std::string& script) {
  if (!is_own_page(view)) return;
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace quarnel
