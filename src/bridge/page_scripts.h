#pragma once
// The scripts added to every page of our own before the page's script runs:
// the bridge (with this run's invoke key), the alert and confirm replacements
// and the link listener. Their sources are page_bridge.js, page_alert.js, page_links.js.

#include <string>
#include <string_view>

namespace quarnel {

std::string page_bridge_script(std::string_view invoke_key);
std::string_view page_alert_script();
std::string_view page_links_script();

// The form in which both transports carry an answer: "ok:<JSON>" or "err:<text>".
std::string answer_text(bool ok, std::string_view text);

}  // namespace quarnel
