#pragma once
// Chooses CPU or GPU painting for the web processes of this run.

#include <gdk/gdk.h>

namespace quarnel {

/**
 * Sets the painting variable from the display's GL renderer, unless the user
 * set it. Call after the web context was made (it has the display's EGL
 * ready, so the probe costs a context instead of loading the driver) and
 * before the first web view starts its web process, which reads the setting.
 */
void choose_painting(GdkDisplay* display);

}  // namespace quarnel
