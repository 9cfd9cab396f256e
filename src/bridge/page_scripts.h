#pragma once
// The scripts added to every page of our own before the page's script runs:
// the bridge (with this run's invoke key), the alert and confirm replacements
// and the link listener. Their sources are page_bridge.js, page_alert.js, page_links.js.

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

}  // namespace quarnel
