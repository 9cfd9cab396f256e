#pragma once
// The GL renderer string of the display the window opens on, read through a
// throw-away EGL context; none when EGL or GLES is not available there.

#include <optional>
#include <string>

#include <gdk/gdk.h>

namespace quarnel {

std::optional<std::string> probe_gl_renderer(GdkDisplay* display);

}  // namespace quarnel
