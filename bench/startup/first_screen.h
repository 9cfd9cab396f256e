/* The start screen drawn: after the first page's load (which WebKit reports as
 * soon as the page is parsed, before its module script has run), waits in the
 * page until the interface's root holds something, or at once when the page
 * has no root, and then for two frames, so that one frame with it was painted.
 * Prints screen_us (monotonic µs) when the page answers, then calls done. */
#pragma once

#include <webkit2/webkit2.h>

static const char kFirstScreenScript[] =
    "await new Promise((shown) => {"
    "  const root = document.getElementById('root');"
    "  const painted = () => requestAnimationFrame(() => requestAnimationFrame(shown));"
    "  if (!root || root.firstElementChild) return painted();"
    "  const watch = new MutationObserver(() => {"
    "    if (root.firstElementChild) { watch.disconnect(); painted(); }"
    "  });"
    "  watch.observe(root, { childList: true });"
    "});";

typedef void (*FirstScreenDone)(gpointer data);

struct FirstScreenWait {
  FirstScreenDone done;
  gpointer data;
};

static void first_screen_answered(GObject *view, GAsyncResult *result, gpointer wait_data) {
  struct FirstScreenWait *wait = (struct FirstScreenWait *)wait_data;
  GError *error = NULL;
  JSCValue *value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) {
    g_print("screen_us %" G_GINT64_FORMAT "\n", g_get_monotonic_time());
    g_object_unref(value);
  } else {
    g_printerr("the start screen was not seen: %s\n", error ? error->message : "unknown error");
    g_clear_error(&error);
  }
  wait->done(wait->data);
  g_free(wait);
}

static void wait_for_first_screen(WebKitWebView *view, FirstScreenDone done, gpointer data) {
  struct FirstScreenWait *wait = g_new(struct FirstScreenWait, 1);
  wait->done = done;
  wait->data = data;
  webkit_web_view_call_async_javascript_function(view, kFirstScreenScript, -1, NULL, NULL, NULL, NULL,
                                                 first_screen_answered, wait);
}
