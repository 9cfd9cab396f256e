/*
 * Refusal text for an oversized reply, giving kMaxReplyBytes in whole MiB.
 */
#include "reply.h"

namespace quarnel::sheet {

std::string reply_too_large_text() {
  return "Sheet too large: its rows exceed the reply limit of " +
         std::to_string(kMaxReplyBytes >> 20) + " MiB";
}

}  // namespace quarnel::sheet
