#pragma once
// Owners for GLib's own allocations (objects: host/gobject_ptr.h).

#include <glib.h>

#include <memory>

namespace quarnel {

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GCharFree {
  void operator()(gchar* text) const { g_free(text); }
};
using GCharPtr = std::unique_ptr<gchar, GCharFree>;

}  // namespace quarnel
