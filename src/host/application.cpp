#include "application.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "context_thread.h"
#include "gl_renderer_probe.h"
#include "main_window.h"
#include "painting_choice.h"

namespace quarnel {
namespace {

// Runs once, after the main window was created. Nothing to do.
bool setup_hook() { return true; }

// Before the first web view starts its web process, which reads the setting.
// The GL probe runs only when the user has not chosen.
void choose_painting() {
  const char* user_value = g_getenv(kCpuRenderingVariable);
  std::optional<std::string> renderer;
  if (user_value == nullptr) renderer = probe_gl_renderer(gdk_display_get_default());
  if (auto setting = cpu_rendering_setting(user_value, renderer)) {
    g_setenv(kCpuRenderingVariable, std::string(*setting).c_str(), TRUE);
  }
}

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
  choose_painting();

  Application app{std::move(std::get<AppContext>(built)), hooks, nullptr, std::nullopt};
  g_idle_add_full(G_PRIORITY_HIGH, &Application::setup, &app, nullptr);
  gtk_main();
  if (app.setup_error) return fail("Failed to setup app: " + *app.setup_error);
  app.window.reset();
  return 0;
}

int app_main() { return run(); }

}  // namespace quarnel
