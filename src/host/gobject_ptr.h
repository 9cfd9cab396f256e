#pragma once

#include <memory>

#include <glib-object.h>

namespace quarnel {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference of a GObject.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Owns a GLib value that is not a GObject (GBytes, a boxed WebKit type, an
// allocation), released by its own function.
template <auto Free>
struct FreeWith {
  template <typename T>
  void operator()(T* value) const {
    Free(value);
  }
};
template <typename T, auto Free>
using GLibPtr = std::unique_ptr<T, FreeWith<Free>>;

using GBytesPtr = GLibPtr<GBytes, g_bytes_unref>;

}  // namespace quarnel
