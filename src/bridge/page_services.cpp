// The bridge inside the window: the page scripts, the script-message channel
// and the raw-bytes path on our scheme, all leading to one CommandRouter for
// the run (one invoke key, one file-system scope).

#include "host/page_services.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app_paths.h"
#include "bridge/call_message.h"
#include "bridge/command_router.h"
#include "bridge/invoke_key.h"
#include "bridge/message_reply.h"
#include "bridge/page_scripts.h"
#include "bridge/page_view.h"
#include "host/gobject_ptr.h"
#include "page_origin.h"
#include "platform/glib_ptr.h"
#include "platform/gtk_desktop.h"
#include "platform/user_folders.h"
#include "scheme_response.h"

namespace quarnel {

namespace {

using nlohmann::json;

// The script-message handler's name; the signal connected below carries it after "::".
constexpr const char* kChannel = "quarnel";
// Raw-bytes calls are recognized by this path prefix on the scheme.
constexpr std::string_view kBytesPath = "/__ipc/";

// Events for the page's callbacks, by the bridge script's event entry.
// Follows the newest web view (automation replaces the first one).
class WebViewChannel : public PageChannel {
 public:
  explicit WebViewChannel(std::string invoke_key) : key_(std::move(invoke_key)) {}
  WebViewChannel(const WebViewChannel&) = delete;
  WebViewChannel& operator=(const WebViewChannel&) = delete;
  // Removes the weak pointer so GObject never writes into this freed object.
  ~WebViewChannel() override { attach(nullptr); }

  // The weak pointer makes GObject set view_ to null when the view is finalized, so send never
  // uses a destroyed view.
  void attach(WebKitWebView* view) {
    if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    view_ = view;
    if (view_) g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }

  // An event sent before a view is attached, or after it is gone, is dropped.
  void send(std::uint32_t channel, const std::string& json_text) override {
    if (view_) run_bridge_script(view_, bridge_entry_script("event", key_, channel, json_text));
  }

 private:
  WebKitWebView* view_ = nullptr;
  std::string key_;
};

struct PageBridge {
  std::unique_ptr<GtkDesktop> desktop;
  std::unique_ptr<WebViewChannel> channel;
  std::unique_ptr<CommandRouter> router;
  std::string window_label;
};

// The single bridge of the process. It stays null until bridge_for runs; the message and request
// handlers check it.
std::unique_ptr<PageBridge>& page_bridge() {
  static std::unique_ptr<PageBridge> bridge;
  return bridge;
}

// Only the first call builds the bridge; later calls return it. Every view therefore shares one
// router, one invoke key and one scope.
PageBridge& bridge_for(const PageServices& services) {
  auto& bridge = page_bridge();
  if (bridge) return *bridge;
  const AppConfig& config = services.app->config;
  bridge = std::make_unique<PageBridge>();
  bridge->desktop = std::make_unique<GtkDesktop>(services.window);
  // The label put on every call source: the first configured window's, else "main".
  bridge->window_label = config.windows.empty() ? "main" : config.windows.front().label;
  ScopeFolders folders{documents_folder(), app_local_data_dir(config).string()};
  AppIdentity identity{config.product_name, config.version, config.identifier};
  bridge->router = std::make_unique<CommandRouter>(build_permission_grants(), std::move(folders), std::move(identity),
                                                   *bridge->desktop, make_invoke_key());
  // The channel gets the router's key, so events carry the same key the bridge script checks.
  bridge->channel = std::make_unique<WebViewChannel>(bridge->router->invoke_key());
  bridge->router->set_page_channel(bridge->channel.get());
  return *bridge;
}

CallSource source_of(const PageBridge& bridge, WebKitWebView* view) {
  // Only a view that shows the program's own page counts as local; the grants decide with this
  // origin.
  const OriginKind origin = is_own_page(view) ? OriginKind::local : OriginKind::remote;
  return CallSource{bridge.window_label, bridge.window_label, origin};
}

void add_page_script(WebKitUserContentManager* manager, const std::string& source) {
  // Scripts are injected only into top frames of URLs under the program's own origin, at document
  // start. This keeps the bridge script and its invoke key off other pages.
  const std::string own_pages = std::string(kPageOrigin) + "/*";
  const gchar* allow[] = {own_pages.c_str(), nullptr};
  GLibPtr<WebKitUserScript, webkit_user_script_unref> script(webkit_user_script_new(
      source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
}

// --- the script-message channel ---

std::optional<CommandCall> call_from_message(JSCValue* value) {
  // Only a string message can be a call, since the bridge script posts JSON text.
  if (!jsc_value_is_string(value)) return std::nullopt;
  GCharPtr text(jsc_value_to_string(value));
  return call_from_message_text(text.get());
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer web_view) {
  auto& bridge = page_bridge();
  auto call = call_from_message(value);
  if (!bridge || !call) {
    std::cerr << "quarnel: ignored a command message that is not a call\n";
    // Returning TRUE marks the message handled without an answer.
    return TRUE;
  }
  auto* view = WEBKIT_WEB_VIEW(web_view);
  // Shared ownership lets the answer outlive this handler when a command answers later, for
  // instance after a dialog.
  auto pending = std::make_shared<MessageReply>(reply, jsc_value_get_context(value), view, call->slots,
                                                bridge->router->invoke_key());
  bridge->router->route(std::move(*call), source_of(*bridge, view),
                        [pending](CommandReply answer) { pending->answer(std::move(answer)); });
  // Called after route returns: an answer given inside route used the direct reply, and any later
  // one goes by script.
  pending->handled();
  return TRUE;
}

// --- the raw-bytes path: POST quarnel://localhost/__ipc/<command> ---

void finish_request(WebKitURISchemeRequest* request, unsigned status, const std::string& body) {
  finish_scheme_request(request, status, "text/plain; charset=utf-8",
                        {{"Access-Control-Allow-Origin", std::string(kPageOrigin)}, {"Cache-Control", "no-store"}}, body);
}

// An absent header counts as empty text, while text that fails to unescape refuses the call.
std::optional<std::string> unescaped(const char* text) {
  if (!text) return std::string();
  GCharPtr plain(g_uri_unescape_string(text, nullptr));
  if (!plain) return std::nullopt;
  return std::string(plain.get());
}

std::optional<std::string> read_body(WebKitURISchemeRequest* request) {
  GObjectPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
  std::string bytes;
  if (!body) return bytes;
  // The body is read in 64 KiB chunks until its end; a read error refuses the call.
  char buffer[65536];
  for (;;) {
    gssize count = g_input_stream_read(body.get(), buffer, sizeof buffer, nullptr, nullptr);
    if (count < 0) return std::nullopt;
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

std::optional<CommandCall> call_from_request(WebKitURISchemeRequest* request, std::string_view path) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  if (!headers) return std::nullopt;
  // The command name is the percent-decoded rest of the path after "/__ipc/".
  auto name = unescaped(std::string(path.substr(kBytesPath.size())).c_str());
  auto options_text = unescaped(soup_message_headers_get_one(headers, "Quarnel-Options"));
  const char* key = soup_message_headers_get_one(headers, "Quarnel-Invoke-Key");
  auto body = read_body(request);
  // Name, options, key and body must all be present. The key itself is compared later by the
  // router.
  if (!name || !options_text || !key || !body) return std::nullopt;
  CommandCall call;
  call.name = std::move(*name);
  call.invoke_key = key;
  // The body goes to the command as raw bytes, not as JSON.
  call.args = RawBytes{std::move(*body)};
  json options =
      json::parse(replace_lone_surrogate_escapes(options_text->empty() ? "{}" : *options_text), nullptr, false);
  if (options.is_object()) call.options = std::move(options);
  return call;
}

// Holds the request until the command answers.
class RequestReply {
 public:
  // The added reference keeps the request alive until the command answers, which may be after
  // handle_bridge_request returns.
  explicit RequestReply(WebKitURISchemeRequest* request)
      : request_(GObjectPtr<WebKitURISchemeRequest>(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)))) {}
  // The status is always 200; success or error is told by the prefix of the answer text.
  void answer(const CommandReply& reply) { finish_request(request_.get(), 200, answer_text(reply)); }

 private:
  GObjectPtr<WebKitURISchemeRequest> request_;
};

}  // namespace

void install_page_services(const PageServices& services) {
  PageBridge& bridge = bridge_for(services);
  // Each install points the event channel at this view, so events follow the newest view.
  bridge.channel->attach(services.web_view);
  WebKitUserContentManager* manager = services.content_manager;
  add_page_script(manager, page_bridge_script(bridge.router->invoke_key()));
  // Then the modules' own scripts in their registration order: file system
  // (none), dialog (alert, confirm), shell (links), updater and process (none).
  add_page_script(manager, std::string(page_alert_script()));
  add_page_script(manager, std::string(page_links_script()));
  // The handler is registered with a reply so answers can be returned. The view is passed as user
  // data, and on_script_message takes it as the sender.
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kChannel, nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::quarnel", G_CALLBACK(on_script_message),
                   services.web_view);
}

bool handle_bridge_request(WebKitURISchemeRequest* request) {
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  std::string_view path = raw_path ? raw_path : "";
  // A path without the prefix is not a bridge call; false leaves the request to the caller.
  if (path.substr(0, kBytesPath.size()) != kBytesPath) return false;
  auto& bridge = page_bridge();
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  std::optional<CommandCall> call;
  // The request is read only for POST, and only once the bridge exists.
  if (bridge && method && std::string_view(method) == "POST") call = call_from_request(request, path);
  if (!call) {
    std::cerr << "quarnel: ignored a request at " << path << " that is not a call\n";
    // Anything that is not a call is finished with 403 and an empty body.
    finish_request(request, 403, "");
    return true;
  }
  auto pending = std::make_shared<RequestReply>(request);
  bool accepted =
      bridge->router->route(std::move(*call), source_of(*bridge, webkit_uri_scheme_request_get_web_view(request)),
                            [pending](CommandReply answer) { pending->answer(answer); });
  // The router does not answer a call with a wrong invoke key, so the request is finished here
  // with 403 rather than left open.
  if (!accepted) finish_request(request, 403, "");
  return true;
}

}  // namespace quarnel
