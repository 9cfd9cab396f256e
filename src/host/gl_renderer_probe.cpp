#include "gl_renderer_probe.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <gdk/gdkx.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace quarnel {
namespace {

EGLNativeDisplayType native_display(GdkDisplay* display) {
  if (GDK_IS_X11_DISPLAY(display))
    return reinterpret_cast<EGLNativeDisplayType>(gdk_x11_display_get_xdisplay(display));
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display))
    return reinterpret_cast<EGLNativeDisplayType>(gdk_wayland_display_get_wl_display(display));
#endif
  return EGL_DEFAULT_DISPLAY;
}

// The display may be WebKit's own, already initialised: it is terminated only
// when the probe was the one to initialise it.
class InitialisedDisplay {
 public:
  explicit InitialisedDisplay(EGLDisplay display) : display_(display) {
    // Answers only on an initialised display.
    const bool already = eglQueryString(display_, EGL_VENDOR) != nullptr;
    ready_ = already || eglInitialize(display_, nullptr, nullptr) == EGL_TRUE;
    owned_ = ready_ && !already;
  }
  ~InitialisedDisplay() {
    if (owned_) eglTerminate(display_);
  }
  InitialisedDisplay(const InitialisedDisplay&) = delete;
  InitialisedDisplay& operator=(const InitialisedDisplay&) = delete;
  bool ready() const { return ready_; }

 private:
  EGLDisplay display_;
  bool ready_ = false;
  bool owned_ = false;
};

// The thread's bound client API, given back on scope exit.
class BoundApi {
 public:
  explicit BoundApi(EGLenum api) : previous_(eglQueryAPI()) { bound_ = eglBindAPI(api) == EGL_TRUE; }
  ~BoundApi() { eglBindAPI(previous_); }
  BoundApi(const BoundApi&) = delete;
  BoundApi& operator=(const BoundApi&) = delete;
  bool bound() const { return bound_; }

 private:
  EGLenum previous_;
  bool bound_ = false;
};

// A context made current without a surface; on scope exit whatever was
// current on the thread before is current again and the context is gone.
class CurrentContext {
 public:
  CurrentContext(EGLDisplay display, EGLContext context)
      : display_(display),
        context_(context),
        previous_display_(eglGetCurrentDisplay()),
        previous_context_(eglGetCurrentContext()),
        previous_draw_(eglGetCurrentSurface(EGL_DRAW)),
        previous_read_(eglGetCurrentSurface(EGL_READ)) {
    current_ = eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
  }
  ~CurrentContext() {
    if (current_ && previous_context_ != EGL_NO_CONTEXT)
      eglMakeCurrent(previous_display_, previous_draw_, previous_read_, previous_context_);
    else if (current_)
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  CurrentContext(const CurrentContext&) = delete;
  CurrentContext& operator=(const CurrentContext&) = delete;
  bool current() const { return current_; }

 private:
  EGLDisplay display_;
  EGLContext context_;
  EGLDisplay previous_display_;
  EGLContext previous_context_;
  EGLSurface previous_draw_;
  EGLSurface previous_read_;
  bool current_ = false;
};

}  // namespace

std::optional<std::string> probe_gl_renderer(GdkDisplay* display) {
  if (display == nullptr) return std::nullopt;
  EGLDisplay raw = eglGetDisplay(native_display(display));
  if (raw == EGL_NO_DISPLAY) return std::nullopt;
  InitialisedDisplay egl(raw);
  if (!egl.ready()) return std::nullopt;

  const EGLint config_attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  if (eglChooseConfig(raw, config_attributes, &config, 1, &found) != EGL_TRUE || found < 1) return std::nullopt;
  const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  BoundApi gles(EGL_OPENGL_ES_API);
  if (!gles.bound()) return std::nullopt;
  EGLContext context = eglCreateContext(raw, config, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) return std::nullopt;

  CurrentContext current(raw, context);
  if (!current.current()) return std::nullopt;
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (renderer == nullptr) return std::nullopt;
  return std::string(renderer);
}

}  // namespace quarnel
