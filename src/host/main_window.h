#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app_context.h"
#include "gobject_ptr.h"

namespace quarnel {

// The one window `main` and its web view, on a web context of its own whose
// website data (local storage) lives in the application's local-data folder.
class MainWindow {
 public:
  // Called once, when the first page load of the window has finished.
  using LoadedHook = std::function<void(GtkWindow*)>;

  MainWindow(const AppContext& app, const MainWindowConfig& config, LoadedHook on_first_load);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  /** Creates and shows the window; the error text when it cannot. */
  std::optional<std::string> open();

 private:
  WebKitWebView* create_web_view(bool controlled_by_automation);
  WebKitWebView* replace_with_automated_view();
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_web_view_close(WebKitWebView*, gpointer self);
  static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);

  const AppContext& app_;
  const MainWindowConfig& config_;
  LoadedHook on_first_load_;
  GObjectPtr<WebKitWebsiteDataManager> data_manager_;
  GObjectPtr<WebKitWebContext> web_context_;
  GtkWindow* window_ = nullptr;  // owned by GTK's list of toplevels until destroyed
  WebKitWebView* web_view_ = nullptr;  // owned by the window
};

}  // namespace quarnel
