#pragma once

#include <string>

#include <webkit2/webkit2.h>

#include "app_context.h"

namespace quarnel {

/**
 * Serves the page origin's scheme from the context's asset table on this web
 * context; the asset of `first_page_key` (the window's page) and the start
 * module are inflated at once, ahead of their requests.
 */
void register_page_scheme(WebKitWebContext* context, const AppContext& app, std::string first_page_key);

}  // namespace quarnel
