/*
 * Reads the GL renderer string of a GDK display. It opens EGL on the display's native handle,
 * binds GLES, picks one GLES2-capable config and makes a context current without a surface just
 * long enough to call glGetString. EglDisplayPtr terminates the display and CurrentContext
 * releases and destroys the context, both on scope exit, so each early return cleans up whatever
 * was already made. A failed step gives no value, not an error.
 */
#include "gl_renderer_probe.h"

#include <memory>

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <gdk/gdkx.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace quarnel {
namespace {

// Picks the native handle that matches GDK's backend; any other backend falls back to EGL's
// default display.
EGLNativeDisplayType native_display(GdkDisplay* display) {
  if (GDK_IS_X11_DISPLAY(display))
    return reinterpret_cast<EGLNativeDisplayType>(gdk_x11_display_get_xdisplay(display));
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display))
    return reinterpret_cast<EGLNativeDisplayType>(gdk_wayland_display_get_wl_display(display));
#endif
  return EGL_DEFAULT_DISPLAY;
}

struct EglTerminate {
  void operator()(void* display) const { eglTerminate(display); }
};
using EglDisplayPtr = std::unique_ptr<void, EglTerminate>;

// A context made current without a surface; released and destroyed on scope exit.
class CurrentContext {
 public:
  CurrentContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {
    current_ = eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
  }
  ~CurrentContext() {
    if (current_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  CurrentContext(const CurrentContext&) = delete;
  CurrentContext& operator=(const CurrentContext&) = delete;
  bool current() const { return current_; }

 private:
  EGLDisplay display_;
  EGLContext context_;
  bool current_ = false;
};

}  // namespace

std::optional<std::string> probe_gl_renderer(GdkDisplay* display) {
  if (display == nullptr) return std::nullopt;
  EGLDisplay raw = eglGetDisplay(native_display(display));
  if (raw == EGL_NO_DISPLAY || eglInitialize(raw, nullptr, nullptr) != EGL_TRUE) return std::nullopt;
  // Owned only after eglInitialize succeeded, so eglTerminate runs only on an initialised display.
  // Declared before `current`, so it is destroyed after the context is.
  EglDisplayPtr egl(raw);
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) return std::nullopt;

  const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  // Asks for at most one config. eglChooseConfig can succeed with zero matches, hence the check on
  // found.
  if (eglChooseConfig(raw, config_attributes, &config, 1, &found) != EGL_TRUE || found < 1) return std::nullopt;
  const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(raw, config, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) return std::nullopt;

  // If the driver refuses the make-current, the probe returns none and the destructor still
  // destroys the context.
  CurrentContext current(raw, context);
  if (!current.current()) return std::nullopt;
  // glGetString needs a current context, which is why it comes after the check above.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr) return std::nullopt;
  return std::string(renderer);
}

}  // namespace quarnel
