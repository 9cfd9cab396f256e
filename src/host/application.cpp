#include "application.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "context_thread.h"
#include "main_window.h"

namespace quarnel {
namespace {

// Runs once, after the main window was created. Nothing to do.
bool setup_hook() { return true; }

int fail(const std::string& line) {
  std::cerr << "quarnel: " << line << std::endl;
  return kExitStartupFailure;
}

struct Application {
  AppContext context;
  RunHooks hooks;
  std::unique_ptr<MainWindow> window;
  std::optional<std::string> setup_error;

  // The event loop's first event: create every window, then run the setup hook.
  static gboolean setup(gpointer data) {
    auto* app = static_cast<Application*>(data);
    app->window = std::make_unique<MainWindow>(app->context, app->context.config.windows.front(),
                                               app->hooks.page_loaded);
    app->setup_error = app->window->open();
    if (!app->setup_error && !setup_hook()) app->setup_error = "the setup hook failed";
    if (app->setup_error) gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
};

}  // namespace

int run(const RunHooks& hooks) {
  auto built = build_context_on_large_stack(embedded_asset_table());
  if (auto* error = std::get_if<std::string>(&built)) return fail(*error);
  if (std::get<AppContext>(built).config.windows.empty()) return fail("no window is configured");

  // Arguments change nothing: GTK does not see them.
  if (!gtk_init_check(nullptr, nullptr)) return fail("running the application failed: cannot open the display");

  Application app{std::move(std::get<AppContext>(built)), hooks, nullptr, std::nullopt};
  g_idle_add_full(G_PRIORITY_HIGH, &Application::setup, &app, nullptr);
  gtk_main();
  if (app.setup_error) return fail("Failed to setup app: " + *app.setup_error);
  app.window.reset();
  return 0;
}

int app_main() { return run(); }

}  // namespace quarnel
