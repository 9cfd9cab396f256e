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

std::string bridge_entry_script(std::string_view entry, std::string_view invoke_key, std::uint32_t id,
                                std::string_view json_value) {
  std::string script = "window.__QUARNEL__&&window.__QUARNEL__.";
  script.append(entry).append("(").append(nlohmann::json(invoke_key).dump()).append(",");
  script.append(std::to_string(id)).append(",").append(json_value).append(")");
  return script;
}

std::string late_answer_script(std::string_view invoke_key, const ReplySlots& slots, const CommandReply& reply) {
  if (reply.ok && !reply.plain) return bridge_entry_script("answer", invoke_key, slots.callback, reply.text);
  // A plain text or an error text goes as a JSON string; a file name from the
  // system need not be UTF-8: U+FFFD instead of a failed dump.
  const std::string text = nlohmann::json(reply.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return bridge_entry_script("answer", invoke_key, reply.ok ? slots.callback : slots.error, text);
}

}  // namespace quarnel
