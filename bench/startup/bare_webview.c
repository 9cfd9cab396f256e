/* The floor of the start-up benchmark: a bare WebKitGTK window that loads a
 * blank page from memory. Prints the monotonic time (µs) of the load's end and
 * the peak memory of this (UI) process, then of the page drawn, then quits. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "first_screen.h"
#include "peak_memory.h"

static void close_window(gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

static void on_load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer window) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_print("loaded_us %" G_GINT64_FORMAT "\npeak_kb %ld\n", g_get_monotonic_time(), peak_memory_kb());
  wait_for_first_screen(view, close_window, window);
}

int main(void) {
  if (!gtk_init_check(NULL, NULL)) return 101;
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  GtkWidget *view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><title>blank</title>", "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
