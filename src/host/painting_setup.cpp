/*
 * Probes GL only when the user left the variable unset, so a user-set value also skips creating an
 * EGL context. Any value decided here is written to the environment, where the web processes read
 * it.
 */
#include "painting_setup.h"

#include <optional>
#include <string>

#include "gl_renderer_probe.h"
#include "painting_choice.h"

namespace quarnel {

void choose_painting(GdkDisplay* display) {
  const char* user_value = g_getenv(kCpuRenderingVariable);
  std::optional<std::string> renderer;
  if (user_value == nullptr) renderer = probe_gl_renderer(display);
  if (auto setting = cpu_rendering_setting(user_value, renderer)) {
    g_setenv(kCpuRenderingVariable, std::string(*setting).c_str(), TRUE);
  }
}

}  // namespace quarnel
