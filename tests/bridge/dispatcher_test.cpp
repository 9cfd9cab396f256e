// The program's own commands: choice by name, the `path` decoding texts, and
// that the grants never stand in their way.

#include <gtest/gtest.h>

#include <regex>

#include "bridge/dispatch.h"
#include "test_support.h"

namespace quarnel::testing {
namespace {

using nlohmann::json;

// Matching is exact: a different case, a trailing space or tab, a one-letter slip, the empty name,
// and the fingerprint name without its "_cmd" suffix all get the same "not found" text.
TEST(Dispatcher, RejectsNamesThatAreNotExactlyOneOfTheThree) {
  TempDir temp;
  Harness harness(temp.path());
  for (const char* name : {"Open_file_system", "open_file_system ", "PARSE_SPREADSHEET", "parse_spreadsheet\t",
                           "get_machine_fingerprint_Cmd", "get_machine_fingerprint", "open_file", "", "plugin",
                           "open_file_systen"}) {
    EXPECT_EQ(harness.answer(name), err(std::string("Command ") + name + " not found")) << '"' << name << '"';
  }
}

// Args that are not an object, such as an array or null, and a key spelled with a capital letter
// all count as a missing key. Raw bytes get their own text, and each wrong type is named by its
// value, with floats printed with ".0" and 1e21 written out in full.
TEST(Dispatcher, DecodingTextsOfPath) {
  struct Case {
    const char* command;
    CallArgs args;
    const char* detail;
  };
  const Case cases[] = {
      {"parse_spreadsheet", json::object(), "command parse_spreadsheet missing required key path"},
      {"open_file_system", json::array({"a"}), "command open_file_system missing required key path"},
      {"open_file_system", json(nullptr), "command open_file_system missing required key path"},
      {"open_file_system", json{{"Path", "/x"}}, "command open_file_system missing required key path"},
      {"open_file_system", RawBytes{"abc"},
       "command open_file_system expected a value for key path but the IPC call used a bytes payload"},
      {"open_file_system", json{{"path", 5}}, "invalid type: integer `5`, expected a string"},
      {"open_file_system", json{{"path", -7}}, "invalid type: integer `-7`, expected a string"},
      {"open_file_system", json{{"path", nullptr}}, "invalid type: null, expected a string"},
      {"parse_spreadsheet", json{{"path", true}}, "invalid type: boolean `true`, expected a string"},
      {"parse_spreadsheet", json{{"path", false}}, "invalid type: boolean `false`, expected a string"},
      {"parse_spreadsheet", json::parse(R"({"path": 1.5})"), "invalid type: floating point `1.5`, expected a string"},
      {"parse_spreadsheet", json::parse(R"({"path": 5.0})"), "invalid type: floating point `5.0`, expected a string"},
      {"parse_spreadsheet", json::parse(R"({"path": 1e21})"),
       "invalid type: floating point `1000000000000000000000.0`, expected a string"},
      {"parse_spreadsheet", json{{"path", json::array()}}, "invalid type: sequence, expected a string"},
      {"parse_spreadsheet", json{{"path", json::object()}}, "invalid type: map, expected a string"},
  };
  TempDir temp;
  Harness harness(temp.path());
  for (const Case& c : cases) {
    // For the first case this gives "invalid args `path` for command `parse_spreadsheet`: command
    // parse_spreadsheet missing required key path".
    std::string expected = std::string("invalid args `path` for command `") + c.command + "`: " + c.detail;
    EXPECT_EQ(harness.answer(c.command, c.args), err(expected)) << c.detail;
  }
}

TEST(Dispatcher, PathOfAnyTextIsDecodedAndOtherKeysAreIgnored) {
  // Empty, relative and shell-special texts come back unchanged, so decoding neither checks nor
  // rewrites a path.
  for (const char* text : {"", "/tmp/a b&c^d%e<f>g|h.csv", "relative.csv"}) {
    auto path = decode_path_arg("open_file_system", json{{"path", text}, {"other", 5}});
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(path.value(), text);
  }
  TempDir temp;
  Harness harness(temp.path());
  const std::string missing = temp / "missing.pdf";
  auto alone = harness.answer("open_file_system", json{{"path", missing}});
  EXPECT_EQ(harness.answer("open_file_system", json{{"path", missing}, {"extra", {1, 2}}}), alone);
  EXPECT_EQ(alone, err("No such file or directory (os error 2)"));
}

TEST(Dispatcher, ParseSpreadsheetAnswersTheReadersRowsOrText) {
  TempDir temp;
  Harness harness(temp.path());
  const std::string csv = temp / "netlist.csv";
  write_text(csv, "ID,From\n1,J1\n");
  // A header row becomes the keys of each row object, and the expected text lists those keys
  // alphabetically, not in column order.
  EXPECT_EQ(harness.answer("parse_spreadsheet", json{{"path", csv}}), ok(R"([{"From":"J1","ID":"1"}])"));
  EXPECT_EQ(harness.answer("parse_spreadsheet", json{{"path", temp / "netlist.xls"}}),
            err("Unsupported file extension: xls"));
  EXPECT_EQ(harness.answer("parse_spreadsheet", json{{"path", temp / "missing.csv"}}),
            err("No such file or directory (os error 2)"));
}

TEST(Dispatcher, FingerprintAnswersAStringWhateverItIsGiven) {
  TempDir temp;
  Harness harness(temp.path());
  // The reply text is a JSON string holding either 64 lowercase hex digits or "unknown-machine".
  const std::regex form(R"re("([0-9a-f]{64}|unknown-machine)")re");
  for (CallArgs args : {CallArgs(json::object()), CallArgs(json{{"path", 5}}), CallArgs(json(nullptr)),
                        CallArgs(RawBytes{"x"})}) {
    CommandReply reply = harness.answer("get_machine_fingerprint_cmd", args);
    EXPECT_TRUE(reply.ok);
    EXPECT_TRUE(std::regex_match(reply.text, form)) << reply.text;
  }
}

TEST(Dispatcher, OwnCommandsNeedNoGrant) {
  TempDir temp;
  // These grants allow no command and no file-system scope at all.
  Harness harness(temp.path(), PermissionGrants::from_json(R"({
    "entry": {"origin": "local", "windows": ["main"], "webviews": []},
    "commands": {},
    "scopes": {"fs": {"allow": [], "deny": []}}})"));
  EXPECT_TRUE(harness.answer("get_machine_fingerprint_cmd").ok);
  // The argument error shows the call got past the grants and reached path decoding.
  EXPECT_EQ(harness.answer("parse_spreadsheet", json::object()),
            err("invalid args `path` for command `parse_spreadsheet`: command parse_spreadsheet missing required key "
                "path"));
  // Not even a page that our scheme did not serve is refused by the grants.
  auto remote = harness.call("get_machine_fingerprint_cmd", json::object(), json::object(), kTestKey,
                             OriginKind::remote, "other");
  ASSERT_EQ(remote.size(), 1u);
  EXPECT_TRUE(remote.front().ok);
  // Plugin commands, unlike the program's own, are checked against the grants and refused with the
  // ACL text.
  EXPECT_EQ(harness.answer("plugin:fs|exists", json{{"path", "/"}}),
            err("Command plugin:fs|exists not allowed by ACL"));
}

TEST(Reply, IsSentExactlyOnceEvenWhenAHandlerForgetsIt) {
  std::vector<CommandReply> sent;
  {
    // Copies of a Reply share one answer: the first one sent wins, later answers are dropped, and
    // if the last copy goes away unanswered the fixed error text is sent instead.
    Reply reply([&](CommandReply answer) { sent.push_back(std::move(answer)); });
    Reply copy = reply;  // kept by an asynchronous module
    copy.succeed("1");
    reply.fail("late");
  }
  EXPECT_EQ(sent, (std::vector<CommandReply>{ok("1")}));
  sent.clear();
  { Reply forgotten([&](CommandReply answer) { sent.push_back(std::move(answer)); }); }
  EXPECT_EQ(sent, (std::vector<CommandReply>{err("the command ended without an answer")}));
}

TEST(Dispatcher, WrongInvokeKeyIsNeverAnswered) {
  TempDir temp;
  Harness harness(temp.path());
  // A key off by case, by a trailing space, by being a prefix, or an empty key, gets no reply at
  // all, neither for the program's own commands nor for plugin commands.
  for (const char* key : {"", "test-invoke-keY", "test-invoke-key ", "test"}) {
    EXPECT_TRUE(harness.call("get_machine_fingerprint_cmd", json::object(), json::object(), key).empty()) << key;
    EXPECT_TRUE(harness.call("plugin:app|name", json::object(), json::object(), key).empty()) << key;
  }
}

}  // namespace
}  // namespace quarnel::testing
