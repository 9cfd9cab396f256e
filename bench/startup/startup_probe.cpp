// The program itself, started as usual, reporting when its first page has
// loaded (monotonic µs) and its peak memory, then when its start screen was
// drawn, then closing its window.
#include <gtk/gtk.h>

#include "application.h"
#include "first_screen.h"
#include "peak_memory.h"

int main() {
  quarnel::RunHooks hooks;
  hooks.page_loaded = [](GtkWindow* window) {
    g_print("loaded_us %" G_GINT64_FORMAT "\npeak_kb %ld\n", g_get_monotonic_time(), peak_memory_kb());
    auto* view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window)));
    wait_for_first_screen(view, [](gpointer w) { gtk_widget_destroy(GTK_WIDGET(w)); }, window);
  };
  return quarnel::run(hooks);
}
