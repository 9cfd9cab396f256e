#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app_context.h"

namespace quarnel {

// What the host hands the command bridge for one web view, before its first load.
struct PageServices {
  WebKitWebContext* context;
  WebKitUserContentManager* content_manager;
  WebKitWebView* web_view;
  GtkWindow* window;
  const AppContext* app;
};

/** Adds the page scripts and message handlers of the bridge to one web view. */
void install_page_services(const PageServices& services);

/**
 * Gives the bridge the first look at a request for the page's origin; true
 * when it answered it (the asset server then leaves it alone).
 */
bool handle_bridge_request(WebKitURISchemeRequest* request);

}  // namespace quarnel
