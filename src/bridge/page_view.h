#pragma once
// The web view as the bridge sees it: whether it shows one of our own pages,
// scripts for the bridge script in it, and a view held without keeping it.

#include <webkit2/webkit2.h>

#include <string>

#include "host/gobject_ptr.h"

namespace quarnel {

// Only pages that our own scheme served count as local.
bool is_own_page(WebKitWebView* view);

// Runs a script for the bridge script of our own page; another page never sees the key.
void run_bridge_script(WebKitWebView* view, const std::string& script);

class WeakView {
 public:
  explicit WeakView(WebKitWebView* view) { g_weak_ref_init(&ref_, view); }
  WeakView(const WeakView&) = delete;
  WeakView& operator=(const WeakView&) = delete;
  ~WeakView() { g_weak_ref_clear(&ref_); }

  // Null once the view has gone.
  GObjectPtr<WebKitWebView> get() { return GObjectPtr<WebKitWebView>(static_cast<WebKitWebView*>(g_weak_ref_get(&ref_))); }

 private:
  GWeakRef ref_;
};

}  // namespace quarnel
