#pragma once
// Owners for GLib's own allocations (objects and the generic owner: host/gobject_ptr.h).

#include <glib.h>

#include "host/gobject_ptr.h"

namespace quarnel {

using GErrorPtr = GLibPtr<GError, g_error_free>;
using GCharPtr = GLibPtr<gchar, g_free>;

}  // namespace quarnel
