#pragma once

#include <memory>
#include <string>
#include <utility>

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

// Bytes that lend a string's own storage: no copy; the string goes with the bytes.
inline GBytesPtr bytes_owning(std::string text) {
  auto owned = std::make_unique<std::string>(std::move(text));
  const std::string& view = *owned;
  return GBytesPtr(g_bytes_new_with_free_func(
      view.data(), view.size(), [](gpointer string) { delete static_cast<std::string*>(string); }, owned.release()));
}

}  // namespace quarnel
