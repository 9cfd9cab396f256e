#include "scheme_handler.h"

#include <string>

#include "gobject_ptr.h"
#include "page_origin.h"
#include "page_serving.h"
#include "page_services.h"

namespace quarnel {
namespace {

void answer(WebKitURISchemeRequest* request, gpointer data) {
  if (handle_bridge_request(request)) return;
  const auto* app = static_cast<const AppContext*>(data);
  AssetResponse r = serve_asset(app->assets, app->config.content_security_policy,
                                webkit_uri_scheme_request_get_uri(request));

  GBytes* bytes = g_bytes_new(r.body.data(), r.body.size());
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(r.body.size())));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(r.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), r.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Also as a header, so the page's own fetches see it.
  soup_message_headers_append(headers, "Content-Type", r.content_type.c_str());
  for (const auto& [name, value] : r.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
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
