/*
 * Builds the permission table from the compiled-in JSON and decides whether a command key may run
 * for a given caller. from_json reads one shared entry (an origin plus window and web view glob
 * patterns) and copies it under each command key as many times as that key's count says; it also
 * stores the file-system allow and deny lists. decide filters a key's entries by origin and by
 * glob matching on the caller's labels. nlohmann's parse and at throw on malformed JSON or a
 * missing field.
 */
#include "modules/permission_grants.h"

#include <fnmatch.h>

#include <nlohmann/json.hpp>

#include "modules/permission_grants_data.h"

namespace quarnel {

namespace {

using nlohmann::json;

// The label is copied into a std::string because fnmatch needs NUL-terminated text. With flags set
// to 0, "*" also matches across "/".
bool matches_any(const std::vector<std::string>& patterns, std::string_view label) {
  std::string text(label);
  for (const std::string& pattern : patterns) {
    if (fnmatch(pattern.c_str(), text.c_str(), 0) == 0) return true;
  }
  return false;
}

}  // namespace

PermissionGrants PermissionGrants::from_json(std::string_view text) {
  const json doc = json::parse(text);
  const json& entry_json = doc.at("entry");
  GrantEntry entry;
  // Any origin text other than "local" is read as remote.
  entry.origin = entry_json.at("origin").get<std::string>() == "local" ? OriginKind::local : OriginKind::remote;
  entry.window_patterns = entry_json.at("windows").get<std::vector<std::string>>();
  entry.webview_patterns = entry_json.at("webviews").get<std::vector<std::string>>();

  PermissionGrants grants;
  // Each key maps to its number of (identical) entries.
  for (const auto& [key, count] : doc.at("commands").items()) {
    // A count of 2 stores two copies of the entry. A count of 0 leaves the key present but empty,
    // so decide refuses it.
    grants.commands_.emplace(key, std::vector<GrantEntry>(count.get<std::size_t>(), entry));
  }
  const json& fs = doc.at("scopes").at("fs");
  grants.fs_scope_.allow = fs.at("allow").get<std::vector<std::string>>();
  grants.fs_scope_.deny = fs.at("deny").get<std::vector<std::string>>();
  return grants;
}

// The origin must be equal; after that, a match on either the window or the web view label is
// enough. The pointers point into commands_ and stay valid while this object lives unchanged.
std::vector<const GrantEntry*> PermissionGrants::decide(std::string_view key, const CallSource& source) const {
  std::vector<const GrantEntry*> matching;
  auto it = commands_.find(key);
  if (it == commands_.end()) return matching;
  for (const GrantEntry& entry : it->second) {
    if (entry.origin != source.origin) continue;
    if (matches_any(entry.window_patterns, source.window) || matches_any(entry.webview_patterns, source.webview)) {
      matching.push_back(&entry);
    }
  }
  return matching;
}

// For example, three keys with counts 1, 2 and 1 give 4.
std::size_t PermissionGrants::entry_count() const {
  std::size_t total = 0;
  for (const auto& [key, entries] : commands_) total += entries.size();
  return total;
}

// The JSON text is parsed again on every call.
PermissionGrants build_permission_grants() { return PermissionGrants::from_json(permission_grants_json()); }

// For example, "exists" gives "Command exists not found by ACL" with "allowed" in place of
// "found": "Command exists not allowed by ACL".
std::string not_allowed_text(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not allowed by ACL");
  return text;
}

}  // namespace quarnel
