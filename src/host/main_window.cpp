/*
 * Builds the program's single top-level GTK window around a WebKit web view. The view's web
 * context has its own website data manager, page scheme and, in test builds, a trusted test
 * certificate. open() runs first: it makes the data manager, context and window, then
 * create_web_view wires the view's signals, installs the page services and loads the page from the
 * page origin. The static callbacks get the MainWindow back through their user-data pointer and
 * share window_, web_view_ and config_. When a WebDriver session asks for a view, a new
 * automation-controlled view replaces the current one in the window.
 */
#include "main_window.h"

#include "app_paths.h"
#include "build_settings.h"
#include "page_origin.h"
#include "page_services.h"
#include "scheme_handler.h"

namespace quarnel {
namespace {

// Accepts only a buffer of exactly size × size × 4 RGBA bytes; for a size of 32 that is 32·32·4 =
// 4096 bytes. Anything else gives a null pointer, and open() then sets no icon. The row stride is
// size × 4 because the rows are packed.
GObjectPtr<GdkPixbuf> icon_pixbuf(std::span<const std::uint8_t> rgba) {
  if (rgba.size() != kDefaultWindowIconSize * kDefaultWindowIconSize * 4) return nullptr;
  // The pixels are constant data: the pixbuf refers to them without a copy.
  return GObjectPtr<GdkPixbuf>(gdk_pixbuf_new_from_data(rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                        kDefaultWindowIconSize, kDefaultWindowIconSize,
                                                        kDefaultWindowIconSize * 4, nullptr, nullptr));
}

// Files dropped on the window go to the application, which does not take
// them: without this the web view would load a dropped file in place of the page.
gboolean refuse_dropped_files(GtkWidget*, GdkDragContext* drag, gint, gint, guint time, gpointer) {
  // Only drags that offer a URI list are refused; returning FALSE for other drags leaves them to
  // the view's usual handling.
  const GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
  for (GList* t = gdk_drag_context_list_targets(drag); t; t = t->next) {
    if (GDK_POINTER_TO_ATOM(t->data) == uri_list) {
      gtk_drag_finish(drag, FALSE, FALSE, time);
      return TRUE;
    }
  }
  return FALSE;
}

// Test builds only: the tests' local HTTPS servers on 127.0.0.1 use a
// self-signed certificate that the web view then accepts for that host alone.
void trust_test_certificate(WebKitWebContext* context) {
  // An empty path means the build names no certificate, so nothing extra is trusted.
  const char* path = build_settings::kTestTrustedCertificate;
  if (path[0] == '\0') return;
  GError* raw = nullptr;
  GObjectPtr<GTlsCertificate> certificate(g_tls_certificate_new_from_file(path, &raw));
  // Taken into an owner at once, so the GError is freed on every path below; it stays null when
  // loading succeeds.
  GLibPtr<GError, g_error_free> error(raw);
  if (!certificate) {
    g_printerr("quarnel: cannot load the test certificate %s: %s\n", path, error ? error->message : "unknown error");
    return;
  }
  webkit_web_context_allow_tls_certificate_for_host(context, certificate.get(), "127.0.0.1");
}

// Gives the wording for the log line in on_web_process_terminated; a reason outside the switch
// gets the generic "ended".
const char* termination_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was ended by the program";
  }
  return "ended";
}

}  // namespace

// Only stores references. app and config must outlive this object, because open() and the
// callbacks read them later.
MainWindow::MainWindow(const AppContext& app, const MainWindowConfig& config, LoadedHook on_first_load)
    : app_(app), config_(config), on_first_load_(std::move(on_first_load)) {}

// window_ is null once GTK has destroyed the window (the destroy handler clears it), so the window
// is never destroyed twice.
MainWindow::~MainWindow() {
  if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
}

std::optional<std::string> MainWindow::open() {
  const std::string data_dir = web_view_data_dir(app_.config).string();
  const std::string cache_dir = app_cache_dir(app_.config).string();
  // The data manager must exist before the context, which takes it at construction. Its data and
  // cache go to the application's folders.
  data_manager_.reset(WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER,
                                                               "base-data-directory", data_dir.c_str(),
                                                               "base-cache-directory", cache_dir.c_str(),
                                                               nullptr)));
  if (!data_manager_) return "cannot create the website data manager";
  web_context_.reset(webkit_web_context_new_with_website_data_manager(data_manager_.get()));
  if (!web_context_) return "cannot create the web context";
  webkit_web_context_set_sandbox_enabled(web_context_.get(), TRUE);
  // WebKitWebDriver may drive the window; nothing listens unless it started us.
  webkit_web_context_set_automation_allowed(web_context_.get(), TRUE);
  g_signal_connect(web_context_.get(), "automation-started", G_CALLBACK(&on_automation_started), this);
  // Registered before any view exists, so the first load already goes through the page scheme. The
  // key is the slash-prefixed config_.url, the same path that create_web_view appends to the page
  // origin.
  register_page_scheme(web_context_.get(), app_, "/" + config_.url);
  trust_test_certificate(web_context_.get());

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config_.title.c_str());
  gtk_window_set_default_size(window_, config_.width, config_.height);
  gtk_window_set_resizable(window_, config_.resizable);
  gtk_window_set_decorated(window_, config_.decorations);
  gtk_window_set_deletable(window_, config_.closable);
  gtk_window_set_keep_above(window_, config_.always_on_top);
  gtk_window_set_skip_taskbar_hint(window_, config_.skip_taskbar);
  gtk_window_set_accept_focus(window_, config_.focus);
  gtk_window_set_position(window_, config_.center ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  // Without a valid icon the window simply has none. The local pixbuf reference is dropped after
  // set_icon, which holds its own.
  if (auto icon = icon_pixbuf(app_.default_window_icon)) gtk_window_set_icon(window_, icon.get());
  // Destroying the window ends the main loop. Clearing window_ first keeps the destructor and
  // on_web_view_close from touching a destroyed widget.
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<MainWindow*>(self)->window_ = nullptr;
                     gtk_main_quit();
                   }),
                   this);

  // Made after window_ exists, because create_web_view hands window_ to the page services.
  web_view_ = create_web_view(false);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));
  if (config_.maximized) gtk_window_maximize(window_);
  if (config_.fullscreen) gtk_window_fullscreen(window_);
  // An invisible window still gets its view and its page load; only showing and focus are skipped.
  if (config_.visible) {
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_widget_grab_focus(GTK_WIDGET(web_view_));
  }
  return std::nullopt;
}

// The content manager goes to both the view and the page services; the local reference is released
// on return.
WebKitWebView* MainWindow::create_web_view(bool controlled_by_automation) {
  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context_.get(),
                                            "user-content-manager", content.get(),
                                            "is-controlled-by-automation", controlled_by_automation, nullptr));
  g_signal_connect(view, "load-changed", G_CALLBACK(&on_load_changed), this);
  g_signal_connect(view, "close", G_CALLBACK(&on_web_view_close), this);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(&on_web_process_terminated), this);
  if (config_.drag_drop_enabled) g_signal_connect(view, "drag-drop", G_CALLBACK(&refuse_dropped_files), nullptr);
  const PageServices services{web_context_.get(), content.get(), view, window_, &app_};
  // Installed before the load below, so the bridge is in place for the first page. For example,
  // url "index.html" then loads kPageOrigin + "/index.html".
  install_page_services(services);
  const std::string url = std::string(kPageOrigin) + "/" + config_.url;
  webkit_web_view_load_uri(view, url.c_str());
  return view;
}

// The new view is built and already loading before the old one leaves the container. Removing the
// old view drops the window's reference to it. The new view is returned to WebKit as the session's
// view.
WebKitWebView* MainWindow::replace_with_automated_view() {
  WebKitWebView* view = create_web_view(true);
  if (web_view_) gtk_container_remove(GTK_CONTAINER(window_), GTK_WIDGET(web_view_));
  web_view_ = view;
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view));
  // show_all ran only on the first view, so the replacement must be shown by itself.
  gtk_widget_show(GTK_WIDGET(view));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return view;
}

// Gives the session the package's name and its major, minor and patch version, then routes the
// session's view requests to on_create_web_view with the same MainWindow.
void MainWindow::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  GLibPtr<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
  const auto& package = window->app_.package;
  webkit_application_info_set_name(info.get(), package.name.c_str());
  webkit_application_info_set_version(info.get(), static_cast<guint64>(package.version.major),
                                      static_cast<guint64>(package.version.minor),
                                      static_cast<guint64>(package.version.patch));
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(&on_create_web_view), self);
}

WebKitWebView* MainWindow::on_create_web_view(WebKitAutomationSession*, gpointer self) {
  return static_cast<MainWindow*>(self)->replace_with_automated_view();
}

// Fires the hook at most once. It is moved out and the member is set to null before the call,
// because a moved-from std::function has no guaranteed state. A reload, or a load that finishes
// during the hook, then finds nothing to call.
void MainWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  if (event != WEBKIT_LOAD_FINISHED || !window->on_first_load_) return;
  auto hook = std::move(window->on_first_load_);
  window->on_first_load_ = nullptr;
  hook(window->window_);
}

// A page that asks to close destroys the whole window, which in turn quits the main loop through
// the destroy handler.
void MainWindow::on_web_view_close(WebKitWebView*, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  if (window->window_) gtk_widget_destroy(GTK_WIDGET(window->window_));
}

// A page whose web process died would leave a blank window for ever: load it
// again, which starts a new web process; the user is back at the start screen.
void MainWindow::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  // A termination the program asked for is left alone; only crashes and memory-limit kills lead to
  // a reload.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  g_printerr("quarnel: the page's web process %s; loading the page again\n", termination_text(reason));
  const std::string url = std::string(kPageOrigin) + "/" + window->config_.url;
  // Reloads the view that reported the termination, which may be an automation view, at the same
  // start URL.
  webkit_web_view_load_uri(view, url.c_str());
}

}  // namespace quarnel
