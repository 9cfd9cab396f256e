#pragma once

#include <string>
#include <variant>

#include "app_context.h"

namespace quarnel {

inline constexpr std::size_t kContextThreadStackBytes = 8 * 1024 * 1024;

/** The context thread's work: builds the context from the table. */
AppContext context_thread_body(AssetTable assets);

/**
 * Builds the context on a thread of its own with an 8 MiB stack and waits for
 * it. The error text says why the thread could not start or why building failed.
 */
std::variant<AppContext, std::string> build_context_on_large_stack(AssetTable assets);

}  // namespace quarnel
