// The grant table and how a module call is decided.

#include <gtest/gtest.h>

#include "test_support.h"

namespace quarnel::testing {
namespace {

using nlohmann::json;

TEST(Grants, TableHas125KeysWith192Entries) {
  PermissionGrants grants = build_permission_grants();
  // 125 distinct command keys with 192 entries means some keys are listed more than once; the loop
  // below counts the entries for several keys.
  EXPECT_EQ(grants.key_count(), 125u);
  EXPECT_EQ(grants.entry_count(), 192u);
  // A call from the "main" window with an empty second field, served locally; decide returns the
  // entries that match, and an empty list means refused.
  const CallSource main_window{"main", "", OriginKind::local};
  struct Repeat {
    const char* key;
    std::size_t entries;
  };
  for (const Repeat& r : {Repeat{"plugin:fs|exists", 6}, Repeat{"plugin:fs|read_dir", 6}, Repeat{"plugin:fs|stat", 5},
                          Repeat{"plugin:fs|mkdir", 4}, Repeat{"plugin:fs|write_file", 3},
                          Repeat{"plugin:fs|size", 2}, Repeat{"plugin:shell|open", 2},
                          Repeat{"plugin:dialog|message", 1}, Repeat{"plugin:window|title", 1}}) {
    EXPECT_EQ(grants.decide(r.key, main_window).size(), r.entries) << r.key;
  }
  // The fs scope has 12 allow patterns and no deny pattern.
  EXPECT_EQ(grants.fs_scope().allow.size(), 12u);
  EXPECT_TRUE(grants.fs_scope().deny.empty());
}

TEST(Grants, OnlyOurOwnPagesInTheMainWindowMatch) {
  PermissionGrants grants = build_permission_grants();
  EXPECT_FALSE(grants.decide("plugin:fs|write_text_file", {"main", "", OriginKind::local}).empty());
  // Every field must match: a remote origin, another window label, or window "main2" with "main"
  // in the second field each give no entry.
  EXPECT_TRUE(grants.decide("plugin:fs|write_text_file", {"main", "", OriginKind::remote}).empty());
  EXPECT_TRUE(grants.decide("plugin:fs|write_text_file", {"other", "", OriginKind::local}).empty());
  EXPECT_TRUE(grants.decide("plugin:fs|write_text_file", {"main2", "main", OriginKind::local}).empty());
}

TEST(Grants, RefusedCallsCarryTheAclText) {
  TempDir temp;
  Harness harness(temp.path());
  // Names absent from the table get the ACL refusal text; "plugin:fs|Exists" shows that the key
  // lookup is case-sensitive.
  for (const char* name : {"plugin:dialog|confirm", "plugin:dialog|ask", "plugin:window|set_title",
                           "plugin:shell|execute", "plugin:shell|spawn", "plugin:log|log", "plugin:fs|Exists",
                           "plugin:webview|set_webview_size", "plugin:window|close"}) {
    EXPECT_EQ(harness.answer(name), err(std::string("Command ") + name + " not allowed by ACL")) << name;
  }
  // No refused call reached the desktop, so the refusal comes before any module runs.
  EXPECT_TRUE(harness.desktop.messages.empty());
}

TEST(Grants, GrantedCallsReachTheirModule) {
  TempDir temp;
  Harness harness(temp.path());
  const std::string file = harness.folders.document + "/project.qnl";
  EXPECT_EQ(harness.answer("plugin:fs|write_text_file", json{{"path", file}, {"contents", "{}"}}), ok("null"));
  EXPECT_EQ(read_text(file), "{}");
  // A page that our scheme did not serve is refused even a granted command.
  auto remote = harness.call("plugin:fs|write_text_file", json{{"path", file}, {"contents", "x"}}, json::object(),
                             kTestKey, OriginKind::remote);
  ASSERT_EQ(remote.size(), 1u);
  EXPECT_EQ(remote.front(), err("Command plugin:fs|write_text_file not allowed by ACL"));
  EXPECT_EQ(read_text(file), "{}");
}

TEST(Grants, GrantedButNotImplementedIsNotFound) {
  TempDir temp;
  Harness harness(temp.path());
  for (const char* name : {"plugin:fs|remove", "plugin:fs|scope-app-index", "plugin:window|title",
                           "plugin:menu|new", "plugin:app|framework_version"}) {
    // These keys pass the grant check but have no handler, so the text is "not found" rather than
    // the ACL refusal.
    EXPECT_EQ(harness.answer(name), err(std::string("Command ") + name + " not found")) << name;
  }
}

TEST(Grants, RepeatedEntriesBehaveAsOne) {
  // The same calls against a table that lists each key once.
  TempDir temp;
  Harness repeated(temp.path() / "repeated");
  // from_json builds a table with one entry per key and the same fs folders; both harnesses must
  // give identical answers, so the repeated entries in the built-in table change nothing.
  Harness single(temp.path() / "single", PermissionGrants::from_json(R"({
    "entry": {"origin": "local", "windows": ["main"], "webviews": []},
    "commands": {"plugin:fs|exists": 1, "plugin:fs|write_text_file": 1, "plugin:shell|open": 1},
    "scopes": {"fs": {"allow": ["$DOCUMENT", "$DOCUMENT/**", "$APPLOCALDATA", "$APPLOCALDATA/**"], "deny": []}}})"));
  for (Harness* harness : {&repeated, &single}) {
    const std::string inside = harness->folders.document + "/a.txt";
    const std::string outside = (temp.path() / "outside.txt").string();
    EXPECT_EQ(harness->answer("plugin:fs|write_text_file", json{{"path", inside}, {"contents", "a"}}), ok("null"));
    EXPECT_EQ(harness->answer("plugin:fs|exists", json{{"path", inside}}), ok("true"));
    EXPECT_EQ(harness->answer("plugin:fs|exists", json{{"path", outside}}), err("forbidden path: " + outside));
    EXPECT_EQ(harness->answer("plugin:shell|open", json{{"path", "https://example.com"}}), ok("null"));
    // Each harness has its own desktop, so exactly one address was opened in each.
    EXPECT_EQ(harness->desktop.opened_addresses.size(), 1u);
  }
}

}  // namespace
}  // namespace quarnel::testing
