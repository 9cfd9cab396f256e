// The answer of a script message in a real web view: the message's reply while
// it is handled, the bridge script's answer entry when it comes later, also
// after WebKit has let go of the script context the message came in.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/message_reply.h"
#include "page_origin.h"
#include "host/gobject_ptr.h"
#include "platform/glib_ptr.h"

namespace quarnel {
namespace {

using nlohmann::json;

constexpr const char* kKey = "test-key";

// The page posts `calls` messages (each naming its slots n and n + 1000), then
// reports what each message's reply was and what reached its answer entry.
constexpr const char* kPage = R"(<!doctype html><script>
const got = [];
window.__QUARNEL__ = { answer: (key, id, value) => {
  got.push([key, id, typeof value === 'string' && value.length > 100 ? value.length : value]);
  if (got.length === window.expected) report();
} };
const replies = [];
let report = () => {};
window.start = (calls, expected) => {
  window.expected = expected;
  const channel = window.webkit.messageHandlers.test;
  const posted = [];
  for (let n = 0; n < calls; n++) posted.push(channel.postMessage(JSON.stringify({ callback: n, error: n + 1000 })));
  Promise.all(posted).then((answers) => {
    replies.push(...answers.map((a) => a === undefined ? 'undefined' : a));
    report = () => channel.postMessage(JSON.stringify({ replies, got }));
    if (got.length === expected) report();
  });
};
</script>)";

void serve_page(WebKitURISchemeRequest* request, gpointer) {
  GObjectPtr<GInputStream> body(g_memory_input_stream_new_from_data(kPage, -1, nullptr));
  webkit_uri_scheme_request_finish(request, body.get(), -1, "text/html");
}

class MessageReplyTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (ctest runs it under xvfb-run)";
    static bool registered = false;
    if (!registered) {
      webkit_web_context_register_uri_scheme(webkit_web_context_get_default(), "quarnel", serve_page, nullptr,
                                             nullptr);
      registered = true;
    }
    manager_ = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(manager_, "test", nullptr);
    g_signal_connect(manager_, "script-message-with-reply-received::test", G_CALLBACK(&on_message), this);
    view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", manager_, nullptr)));
    g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
                       if (event == WEBKIT_LOAD_FINISHED) g_main_loop_quit(static_cast<MessageReplyTest*>(self)->loop_);
                     }),
                     this);
    loop_ = g_main_loop_new(nullptr, FALSE);
    webkit_web_view_load_uri(view_, (std::string(kPageOrigin) + "/index.html").c_str());
    run_loop();
  }

  void TearDown() override {
    pending_.clear();
    if (view_) g_object_unref(view_);
    if (manager_) g_object_unref(manager_);
    if (loop_) g_main_loop_unref(loop_);
  }

  // Runs the loop until the page reports (or the limit for a busy machine).
  void run_loop() {
    guint limit = g_timeout_add_seconds(120, +[](gpointer loop) -> gboolean {
      g_main_loop_quit(static_cast<GMainLoop*>(loop));
      return G_SOURCE_CONTINUE;
    }, loop_);
    g_main_loop_run(loop_);
    g_source_remove(limit);
  }

  json run_calls(int calls, int expected) {
    std::string script = "start(" + std::to_string(calls) + "," + std::to_string(expected) + ")";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    run_loop();
    return report_;
  }

  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer data) {
    auto* self = static_cast<MessageReplyTest*>(data);
    GCharPtr text(jsc_value_to_string(value));
    json message = json::parse(text.get());
    if (message.contains("replies")) {
      self->report_ = std::move(message);
      g_main_loop_quit(self->loop_);
      return TRUE;
    }
    ReplySlots slots{message["callback"].get<std::uint32_t>(), message["error"].get<std::uint32_t>()};
    auto pending = std::make_shared<MessageReply>(reply, jsc_value_get_context(value), self->view_, slots, kKey);
    if (self->answer_now_) pending->answer(CommandReply::success("\"now " + std::to_string(slots.callback) + "\""));
    pending->handled();
    self->pending_.push_back(std::move(pending));
    return TRUE;
  }

  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GMainLoop* loop_ = nullptr;
  bool answer_now_ = false;
  std::vector<std::shared_ptr<MessageReply>> pending_;
  json report_;
};

TEST_F(MessageReplyTest, AnAnswerWhileTheMessageIsHandledIsItsReply) {
  answer_now_ = true;
  json report = run_calls(2, 0);
  EXPECT_EQ(report["replies"], json::parse(R"([[true,"\"now 0\""],[true,"\"now 1\""]])"));
  EXPECT_EQ(report["got"], json::array());
}

// A dialog answers after its message's handler has returned.
TEST_F(MessageReplyTest, ALaterAnswerGoesToTheSlotOfItsOutcome) {
  g_idle_add(+[](gpointer data) -> gboolean {
    auto* self = static_cast<MessageReplyTest*>(data);
    if (self->pending_.size() < 2) return G_SOURCE_CONTINUE;
    self->pending_[0]->answer(CommandReply::success(R"("/d/a.csv")"));
    self->pending_[1]->answer(CommandReply::failure("forbidden path: /x"));
    return G_SOURCE_REMOVE;
  }, this);
  json report = run_calls(2, 2);
  EXPECT_EQ(report["replies"], json::parse(R"(["undefined","undefined"])"));
  EXPECT_EQ(report["got"], json::parse(R"([["test-key",0,"/d/a.csv"],["test-key",1001,"forbidden path: /x"]])"));
}

// WebKit turns a reply over in the script context it holds when the reply is
// given, and lets that context go after ten idle seconds: replies made in the
// message's context after that corrupted the host's heap (a libpas panic, or a
// crash in the script engine). The answers come after that idle time.
TEST_F(MessageReplyTest, AnswersAfterWebKitLetGoOfTheMessagesContextArrive) {
  constexpr int kCalls = 50;
  g_timeout_add_seconds(12, +[](gpointer data) -> gboolean {
    auto* self = static_cast<MessageReplyTest*>(data);
    const std::string large = json(std::string(100000, 'x')).dump();
    for (auto& pending : self->pending_) pending->answer(CommandReply::success(large));
    return G_SOURCE_REMOVE;
  }, this);
  json report = run_calls(kCalls, kCalls);
  ASSERT_EQ(report["got"].size(), static_cast<std::size_t>(kCalls));
  for (int n = 0; n < kCalls; ++n) EXPECT_EQ(report["got"][n], json::array({kKey, n, 100000})) << n;
}

// A view that has gone takes no answer.
TEST_F(MessageReplyTest, AnAnswerForAViewThatHasGoneIsDropped) {
  g_idle_add(+[](gpointer data) -> gboolean {
    auto* self = static_cast<MessageReplyTest*>(data);
    if (self->pending_.size() < 1) return G_SOURCE_CONTINUE;
    g_main_loop_quit(self->loop_);
    return G_SOURCE_REMOVE;
  }, this);
  run_calls(1, 1);
  g_object_unref(view_);
  view_ = nullptr;
  pending_[0]->answer(CommandReply::success("null"));
}

}  // namespace
}  // namespace quarnel
