#pragma once
// The text of one script message from the page, as the page's bridge script
// writes it (JSON.stringify of {cmd, args, options, callback, error,
// invokeKey}), turned into a call.

#include <optional>
#include <string>
#include <string_view>

#include "calls/command_call.h"

namespace quarnel {

// JSON.stringify writes a lone UTF-16 surrogate (a broken emoji) as its escape,
// which a strict parser refuses, and the call would go unanswered. Each lone
// surrogate escape becomes the escape of U+FFFD; everything else is kept.
std::string replace_lone_surrogate_escapes(std::string_view json_text);

// No value for a text that is not such a message.
std::optional<CommandCall> call_from_message_text(std::string_view text);

}  // namespace quarnel
