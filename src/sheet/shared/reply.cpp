/*
 * Refusal text for an oversized reply; the limit is shown in whole MiB, rounded down.
 */
#include "sheet/shared/reply.h"

namespace quarnel::sheet {

std::string reply_too_large_text(std::size_t limit) {
  return "Sheet too large: its rows exceed the reply limit of " + std::to_string(limit >> 20) + " MiB";
}

}  // namespace quarnel::sheet
