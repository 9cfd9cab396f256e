/*
 * Builds the application context on a separate pthread with an 8 MiB stack and joins it before
 * returning. `ThreadWork` carries the asset table in and the context or exception text out. The
 * caller blocks in the join, so the thread and its caller never touch `ThreadWork` at the same
 * time.
 */
#include "context_thread.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <memory>
#include <optional>

namespace quarnel {
namespace {

struct ThreadWork {
  AssetTable assets;
  std::optional<AppContext> context;
  std::string error;
};

void* run_context_thread(void* data) {
  auto* work = static_cast<ThreadWork*>(data);
  // The name fits the 16-byte limit Linux sets for thread names, including the terminator.
  pthread_setname_np(pthread_self(), "context_thread");
  // Exceptions are caught inside the thread because one escaping a pthread start routine ends the
  // process; the text is kept for the caller instead.
  try {
    work->context.emplace(context_thread_body(std::move(work->assets)));
  } catch (const std::exception& e) {
    work->error = e.what();
  } catch (...) {
    work->error = "unknown error";
  }
  return nullptr;
}

struct ThreadAttributes {
  pthread_attr_t attr;
  ThreadAttributes() { pthread_attr_init(&attr); }
  ~ThreadAttributes() { pthread_attr_destroy(&attr); }
  ThreadAttributes(const ThreadAttributes&) = delete;
  ThreadAttributes& operator=(const ThreadAttributes&) = delete;
};

}  // namespace

AppContext context_thread_body(AssetTable assets) { return build_app_context(std::move(assets)); }

std::variant<AppContext, std::string> build_context_on_large_stack(AssetTable assets) {
  // Heap-allocated so its address stays fixed while the thread uses it, and freed only after the
  // join.
  auto work = std::make_unique<ThreadWork>();
  work->assets = std::move(assets);
  ThreadAttributes attributes;
  pthread_t thread;
  int rc = pthread_attr_setstacksize(&attributes.attr, kContextThreadStackBytes);
  // The thread starts only if the stack size was accepted. Either call's error code reaches the
  // message below.
  if (rc == 0) rc = pthread_create(&thread, &attributes.attr, &run_context_thread, work.get());
  if (rc != 0) return "unable to create thread with 8MiB stack: " + std::string(std::strerror(rc));
  pthread_join(thread, nullptr);
  // An empty context after the join means building threw, and `error` holds the exception's text.
  if (!work->context) return "building the generated application context panicked: " + work->error;
  return std::move(*work->context);
}

}  // namespace quarnel
