#include "scheme_handler.h"

#include <string>
#include <utility>

#include "page_origin.h"
#include "page_serving.h"
#include "page_services.h"
#include "scheme_response.h"

namespace quarnel {
namespace {

void answer(WebKitURISchemeRequest* request, gpointer data) {
  if (handle_bridge_request(request)) return;
  const auto* app = static_cast<const AppContext*>(data);
  AssetResponse r = serve_asset(app->assets, app->config.content_security_policy,
                                webkit_uri_scheme_request_get_uri(request));
  finish_scheme_request(request, static_cast<unsigned>(r.status), r.content_type, r.headers, std::move(r.body));
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, const AppContext& app) {
  const std::string scheme(kPageScheme);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &answer, const_cast<AppContext*>(&app), nullptr);
}

}  // namespace quarnel
