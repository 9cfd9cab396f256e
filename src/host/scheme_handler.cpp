#include "scheme_handler.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "page_origin.h"
#include "page_serving.h"
#include "page_services.h"
#include "scheme_response.h"

namespace quarnel {
namespace {

// The window's first page and the module it imports first are inflated while
// its web process starts, so that their requests only have to be answered.
struct PageScheme {
  const AppContext& app;
  std::array<InflatedAhead, 2> ahead;
};

void answer(WebKitURISchemeRequest* request, gpointer data) {
  if (handle_bridge_request(request)) return;
  auto* scheme = static_cast<PageScheme*>(data);
  AssetResponse r = serve_asset(scheme->app.assets, scheme->app.config.content_security_policy,
                                webkit_uri_scheme_request_get_uri(request), scheme->ahead);
  finish_scheme_request(request, static_cast<unsigned>(r.status), r.content_type, r.headers, std::move(r.body));
}

}  // namespace

void register_page_scheme(WebKitWebContext* context, const AppContext& app, std::string first_page_key) {
  const std::string scheme(kPageScheme);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  // The web context owns the state from here and frees it with the scheme.
  auto served = std::make_unique<PageScheme>(PageScheme{
      app, {inflate_ahead(app.assets, std::move(first_page_key)), inflate_ahead(app.assets, std::string(kStartModuleKey))}});
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &answer, served.release(), [](gpointer data) {
    const std::unique_ptr<PageScheme> owned(static_cast<PageScheme*>(data));
  });
}

}  // namespace quarnel
