#pragma once
// The program's own three commands, chosen by name. Never checked against the
// permission grants.

#include <string>
#include <string_view>

#include "calls/command_call.h"
#include "common/result.h"

namespace quarnel {

// True when the name is one of the three (the reply has then been sent);
// false leaves the reply untouched for the caller to reject.
bool dispatch_command(const CommandCall& call, const Reply& reply);

// The text of `path`, or "invalid args `path` for command `<cmd>`: <detail>".
Result<std::string> decode_path_arg(std::string_view command, const CallArgs& args);

}  // namespace quarnel
