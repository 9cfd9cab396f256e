// Script messages from the page become calls, whatever text they carry.

#include <gtest/gtest.h>

#include "bridge/call_message.h"
#include "test_support.h"

namespace quarnel::testing {
namespace {

using nlohmann::json;

std::string message_with_path(const std::string& path_json) {
  return R"({"cmd":"parse_spreadsheet","args":{"path":")" + path_json +
         R"("},"options":{},"callback":1,"error":2,"invokeKey":"test-invoke-key"})";
}

// JSON.stringify writes a broken emoji as a lone surrogate escape; such a call
// was dropped and its promise never settled.
TEST(CallMessage, LoneSurrogatesBecomeTheReplacementCharacter) {
  struct Case {
    std::string escaped;  // the path as JSON.stringify writes it
    std::string decoded;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  for (const Case& c : {Case{R"(\ud83d)", fffd}, Case{R"(a\ud83d.csv)", "a" + fffd + ".csv"},
                        Case{R"(\ude00x)", fffd + "x"}, Case{R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
                        Case{R"(\uD83D\uDE00)", "\xF0\x9F\x98\x80"},
                        Case{R"(\ud83d\ud83d\ude00)", fffd + "\xF0\x9F\x98\x80"},
                        Case{R"(\ude00\ud83d)", fffd + fffd}, Case{R"(\ud83d\n)", fffd + "\n"},
                        Case{R"(\\ud83d)", "\\ud83d"}, Case{R"(\\\ud83d)", "\\" + fffd},
                        Case{R"(\u00fc\"\/)", "\xC3\xBC\"/"}}) {
    auto call = call_from_message_text(message_with_path(c.escaped));
    ASSERT_TRUE(call) << c.escaped;
    EXPECT_EQ(std::get<json>(call->args).at("path"), c.decoded) << c.escaped;
    EXPECT_EQ(call->name, "parse_spreadsheet");
    EXPECT_EQ(call->invoke_key, kTestKey);
  }
  // Escapes outside strings are not JSON; broken ones stay for the parser to refuse.
  EXPECT_FALSE(call_from_message_text(message_with_path(R"(\ud8)")));
  EXPECT_FALSE(call_from_message_text(message_with_path(R"(\uzzzz)")));
  EXPECT_FALSE(call_from_message_text(R"({"cmd":"x","invokeKey":"k"} \ud83d)"));
  EXPECT_FALSE(call_from_message_text(R"({"cmd":1,"invokeKey":"k"})"));
  EXPECT_FALSE(call_from_message_text("not json"));
}

// A dialog's answer comes after the message's reply, by the slots it named.
TEST(CallMessage, TheReplySlotsAreKeptWhenBothAre32BitIds) {
  auto call = call_from_message_text(message_with_path("/a.csv"));
  ASSERT_TRUE(call && call->slots);
  EXPECT_EQ(call->slots->callback, 1u);
  EXPECT_EQ(call->slots->error, 2u);
  const std::string head = R"({"cmd":"x","invokeKey":"k")";
  for (const char* slots : {R"(,"callback":0,"error":4294967295})", R"(,"callback":4294967295,"error":0})"}) {
    auto edge = call_from_message_text(head + slots);
    ASSERT_TRUE(edge && edge->slots) << slots;
  }
  for (const char* slots : {"}", R"(,"callback":1})", R"(,"callback":1,"error":4294967296})",
                            R"(,"callback":-1,"error":2})", R"(,"callback":1.5,"error":2})",
                            R"(,"callback":"1","error":2})"}) {
    auto other = call_from_message_text(head + slots);
    ASSERT_TRUE(other) << slots;
    EXPECT_FALSE(other->slots) << slots;
  }
}

TEST(CallMessage, SuchACallIsAnswered) {
  TempDir temp;
  Harness harness(temp.path());
  auto call = call_from_message_text(message_with_path(R"(/no/such\ud83d.csv)"));
  ASSERT_TRUE(call);
  std::vector<CommandReply> answers;
  harness.router->route(std::move(*call), CallSource{"main", "main", OriginKind::local},
                        [&](CommandReply reply) { answers.push_back(std::move(reply)); });
  EXPECT_EQ(answers, (std::vector<CommandReply>{err("No such file or directory (os error 2)")}));
}

}  // namespace
}  // namespace quarnel::testing
