#include "bridge/page_scripts.h"

#include <nlohmann/json.hpp>

namespace quarnel {

// Generated from the .js files at configure time.
std::string_view page_bridge_js();
std::string_view page_alert_js();
std::string_view page_links_js();

std::string page_bridge_script(std::string_view invoke_key) {
  static constexpr std::string_view kPlaceholder = "__QUARNEL_INVOKE_KEY__";
  std::string script(page_bridge_js());
  auto at = script.find(kPlaceholder);
  if (at != std::string::npos) script.replace(at, kPlaceholder.size(), nlohmann::json(invoke_key).dump());
  return script;
}

std::string_view page_alert_script() { return page_alert_js(); }
std::string_view page_links_script() { return page_links_js(); }

std::string answer_text(const CommandReply& reply) {
  std::string_view prefix = !reply.ok ? "err:" : reply.plain ? "text:" : "ok:";
  std::string answer;
  answer.reserve(prefix.size() + reply.text.size());
  answer.append(prefix).append(reply.text);
  return answer;
}

}  // namespace quarnel
