#pragma once
// The compiled-in table of what the window `main` may call, and the
// file-system module's scope patterns. The data lives in
// permission_grants.json (the page's in-memory fake reads the same file).

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

enum class OriginKind { local, remote };

struct GrantEntry {
  OriginKind origin = OriginKind::local;
  std::vector<std::string> window_patterns;
  std::vector<std::string> webview_patterns;
};

struct ScopePatterns {
  std::vector<std::string> allow;
  std::vector<std::string> deny;
};

// Where a call comes from: the window and web view labels and whether the
// calling page was served by our own scheme.
struct CallSource {
  std::string_view window;
  std::string_view webview;
  OriginKind origin;
};

class PermissionGrants {
 public:
  // Builds the table from the JSON form of permission_grants.json.
  static PermissionGrants from_json(std::string_view text);

  // The entries of `key` that allow a call from `source`; empty means refused.
  std::vector<const GrantEntry*> decide(std::string_view key, const CallSource& source) const;

  const ScopePatterns& fs_scope() const { return fs_scope_; }
  std::size_t key_count() const { return commands_.size(); }
  std::size_t entry_count() const;

 private:
  std::map<std::string, std::vector<GrantEntry>, std::less<>> commands_;
  ScopePatterns fs_scope_;
};

// The table compiled into the program.
PermissionGrants build_permission_grants();

// "Command <cmd> not allowed by ACL"
std::string not_allowed_text(std::string_view command);

}  // namespace quarnel
