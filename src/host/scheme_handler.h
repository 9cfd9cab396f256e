#pragma once

#include <webkit2/webkit2.h>

#include "app_context.h"

namespace quarnel {

/** Serves the page origin's scheme from the context's asset table on this web context. */
void register_page_scheme(WebKitWebContext* context, const AppContext& app);

}  // namespace quarnel
