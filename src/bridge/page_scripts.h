#pragma once
// The scripts added to every page of our own before the page's script runs:
// the bridge (with this run's invoke key), the alert and confirm replacements
// and the link listener. Their sources are page_bridge.js, page_alert.js, page_links.js.

#include <cstdint>
#include <string>
#include <string_view>

#include "calls/command_call.h"

namespace quarnel {

std::string page_bridge_script(std::string_view invoke_key);
std::string_view page_alert_script();
std::string_view page_links_script();

// The form in which the raw-bytes path carries an answer: "ok:<JSON>",
// "text:<plain text>" or "err:<text>".
std::string answer_text(const CommandReply& reply);

// A call of one of the bridge script's entries for the host (`event`,
// `answer`), which drop anything that does not carry this run's invoke key.
std::string bridge_entry_script(std::string_view entry, std::string_view invoke_key, std::uint32_t id,
                                std::string_view json_value);

// An answer given after its script message was replied to: the JSON value to
// the call's callback slot, or the error text to its error slot.
std::string late_answer_script(std::string_view invoke_key, const ReplySlots& slots, const CommandReply& reply);

}  // namespace quarnel
