// Small rules of the window side: dialog filters and the page script texts.

#include <fnmatch.h>
#include <gtest/gtest.h>

#include "bridge/page_scripts.h"
#include "platform/file_filters.h"
#include "platform/user_folders.h"

namespace quarnel {
namespace {

// case_insensitive_pattern turns an extension into a glob that brackets each letter with its lower
// and upper case, so "csv" becomes "*.[cC][sS][vV]". A digit passes unchanged, and a literal "["
// becomes "[[]" so fnmatch does not read it as the start of a class, as the "x1[z" case shows.
TEST(FileFilters, PatternsMatchEveryLetterCase) {
  const std::string pattern = case_insensitive_pattern("csv");
  EXPECT_EQ(pattern, "*.[cC][sS][vV]");
  for (const char* name : {"a.csv", "a.CSV", "a.Csv", "report.old.cSv"}) {
    EXPECT_EQ(fnmatch(pattern.c_str(), name, 0), 0) << name;
  }
  // These names must fail: the pattern ends right after the extension, needs the dot before it,
  // and checks every letter.
  for (const char* name : {"a.csvx", "acsv", "a.tsv"}) EXPECT_NE(fnmatch(pattern.c_str(), name, 0), 0) << name;
  EXPECT_EQ(case_insensitive_pattern("x1[z"), "*.[xX]1[[][zZ]");
}

// with_filter_extension adds the chosen filter's first extension, or the first filter's when none
// is chosen, to a name that has no extension. A name that already has any extension is kept, even
// one no filter lists ("my.project") or one in another case. ".hidden" counts as having none, a
// bare trailing dot is completed rather than doubled, and a dot in a folder name is ignored.
TEST(FileFilters, TypedNameWithoutExtensionGetsTheFiltersOne) {
  const std::vector<FileFilter> filters{{"Quarnel Project", {"qnl"}}, {"CSV", {"csv", "txt"}}};
  struct Case {
    std::string typed;
    const FileFilter* chosen;
    std::string expected;
  };
  for (const Case& c :
       {Case{"/d/Harness", nullptr, "/d/Harness.qnl"}, Case{"/d/Harness", &filters[1], "/d/Harness.csv"},
        Case{"/d/Harness.qnl", nullptr, "/d/Harness.qnl"}, Case{"/d/Harness.QNL", nullptr, "/d/Harness.QNL"},
        Case{"/d/Bom.txt", &filters[1], "/d/Bom.txt"}, Case{"/d/my.project", nullptr, "/d/my.project"},
        Case{"/d/.hidden", nullptr, "/d/.hidden.qnl"}, Case{"/d/Harness.", nullptr, "/d/Harness.qnl"},
        Case{"/d.x/Harness", nullptr, "/d.x/Harness.qnl"}}) {
    EXPECT_EQ(with_filter_extension(c.typed, c.chosen, filters), c.expected) << c.typed;
  }
  // With no filters there is no extension to add, so the typed name comes back unchanged.
  EXPECT_EQ(with_filter_extension("/d/Harness", nullptr, {}), "/d/Harness");
}

// An unset or empty setting falls back to home plus "Documents", and a trailing slash on home is
// not doubled: "/root/" gives "/root/Documents".
TEST(UserFolders, DocumentsFallBackToTheHomeFolder) {
  EXPECT_EQ(documents_folder_from("/home/u/Dokumente", "/home/u"), "/home/u/Dokumente");
  EXPECT_EQ(documents_folder_from(nullptr, "/home/u"), "/home/u/Documents");
  EXPECT_EQ(documents_folder_from("", "/root/"), "/root/Documents");
}

// The key goes in as an escaped, quoted literal, so the quote in "ab\"c" becomes \" and cannot end
// the string early; no placeholder token may be left. answer_text prefixes each reply by kind with
// "ok:", "text:" or "err:".
TEST(PageScripts, TheBridgeCarriesTheRunsKeyAsAStringLiteral) {
  const std::string script = page_bridge_script("ab\"c");
  EXPECT_NE(script.find("var invokeKey = \"ab\\\"c\";"), std::string::npos);
  EXPECT_EQ(script.find("__QUARNEL_INVOKE_KEY__"), std::string::npos);
  EXPECT_NE(page_alert_script().find("plugin:dialog|message"), std::string::npos);
  EXPECT_NE(page_links_script().find("plugin:shell|open"), std::string::npos);
  EXPECT_EQ(answer_text(CommandReply::success("[1]")), "ok:[1]");
  EXPECT_EQ(answer_text(CommandReply::plain_text("{\n  \"version\": 1")), "text:{\n  \"version\": 1");
  EXPECT_EQ(answer_text(CommandReply::failure("Command x not found")), "err:Command x not found");
}

// Success and plain-text replies go to the first slot (7) and failures to the second; 4294967295,
// the largest unsigned 32-bit value, has to print in full.
TEST(PageScripts, ALateAnswerGoesToTheSlotOfItsOutcome) {
  const ReplySlots slots{7, 4294967295u};
  // Success JSON is inserted as script as it stands, so the string "/d/a.csv" and the bare null
  // both arrive as values.
  EXPECT_EQ(late_answer_script("k\"1", slots, CommandReply::success(R"("/d/a.csv")")),
            R"(window.__QUARNEL__&&window.__QUARNEL__.answer("k\"1",7,"/d/a.csv"))");
  EXPECT_EQ(late_answer_script("k", slots, CommandReply::success("null")),
            "window.__QUARNEL__&&window.__QUARNEL__.answer(\"k\",7,null)");
  // An error text goes as a string literal, bytes that are not UTF-8 as U+FFFD.
  EXPECT_EQ(late_answer_script("k", slots, CommandReply::failure("no \"x\"\n\xff")),
            "window.__QUARNEL__&&window.__QUARNEL__.answer(\"k\",4294967295,\"no \\\"x\\\"\\n\xEF\xBF\xBD\")");
  // A file's plain text answered late is a string for the success slot, not script.
  EXPECT_EQ(late_answer_script("k", slots, CommandReply::plain_text("a\"b);alert(1)//")),
            R"(window.__QUARNEL__&&window.__QUARNEL__.answer("k",7,"a\"b);alert(1)//"))");
  // The same guarded call is built for another entry name, here "event" with id 3 and the JSON
  // payload inserted as it stands.
  EXPECT_EQ(bridge_entry_script("event", "k", 3, R"({"event":"Finished"})"),
            R"(window.__QUARNEL__&&window.__QUARNEL__.event("k",3,{"event":"Finished"}))");
}

}  // namespace
}  // namespace quarnel
