#pragma once

#include <functional>

#include <gtk/gtk.h>

namespace quarnel {

inline constexpr int kExitStartupFailure = 101;

struct RunHooks {
  // Called once, when the window's first page has loaded (used by the start-up benchmark).
  std::function<void(GtkWindow*)> page_loaded;
};

/**
 * Builds the context on its own thread, opens the window `main` on the event
 * loop's first turn and runs the loop. 0 when the window is closed, 101 with
 * one line on standard error when start-up fails.
 */
int run(const RunHooks& hooks = {});

/** The program's main function. */
int app_main();

}  // namespace quarnel
