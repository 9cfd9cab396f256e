/*
 * Implements the test doubles. FakeDesktop records each dialog request and answers it at once from
 * queues that the test fills; when a queue runs dry it gives an empty answer, or true for
 * messages. Harness builds a CommandRouter over folders under a temporary root, with that desktop
 * and the test key. call gathers the replies the router delivers through its callback, and answer
 * expects exactly one of them.
 */
#include "test_support.h"

#include <gtest/gtest.h>

namespace quarnel::testing {

namespace {

// The next queued answer, or `otherwise` when the queue is empty.
template <typename T>
T next_answer(std::vector<T>& queue, T otherwise) {
  // Answers come first in, first out: the front is taken and erased, and the rest move up.
  if (queue.empty()) return otherwise;
  T answer = std::move(queue.front());
  queue.erase(queue.begin());
  return answer;
}

}  // namespace

void FakeDesktop::open_dialog(OpenDialogRequest request, std::function<void(std::vector<std::string>)> done) {
  open_requests.push_back(std::move(request));
  // done runs before open_dialog returns, so the router goes on at once; an empty queue means no
  // paths were chosen.
  done(next_answer(open_answers, {}));
}

void FakeDesktop::save_dialog(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done) {
  save_requests.push_back(std::move(request));
  // An empty queue yields no path.
  done(next_answer(save_answers, {}));
}

void FakeDesktop::message_dialog(MessageRequest request, std::function<void(bool)> done) {
  messages.push_back(std::move(request));
  // An empty queue answers true.
  done(next_answer(message_answers, true));
}

Status FakeDesktop::open_address(const std::string& address) {
  opened_addresses.push_back(address);
  // Opening never fails here; the address is only recorded.
  return success();
}

Harness::Harness(const std::filesystem::path& root, PermissionGrants grants)
    : folders{(root / "home/Documents").string(), (root / "home/.local/share/com.quarnelwire.app").string()} {
  // Both folders are created before the router is built, so they exist for the commands under
  // test.
  std::filesystem::create_directories(folders.document);
  std::filesystem::create_directories(folders.app_local_data);
  router = std::make_unique<CommandRouter>(std::move(grants), folders,
                                           AppIdentity{"Quarnel", "0.4.4", "com.quarnelwire.app"}, desktop, kTestKey);
}

std::vector<CommandReply> Harness::call(const std::string& name, CallArgs args, nlohmann::json options,
                                        std::string key, OriginKind origin, std::string window) {
  std::vector<CommandReply> answers;
  CommandCall call{name, std::move(args), std::move(options), std::move(key), {}};
  // The callback captures answers by reference, so only replies delivered before route returns are
  // returned.
  router->route(std::move(call), CallSource{window, "", origin},
                [&answers](CommandReply reply) { answers.push_back(std::move(reply)); });
  return answers;
}

CommandReply Harness::answer(const std::string& name, CallArgs args, nlohmann::json options) {
  auto answers = call(name, std::move(args), std::move(options));
  EXPECT_EQ(answers.size(), 1u) << name;
  // The placeholder failure keeps the test from reading front() of an empty vector.
  return answers.empty() ? CommandReply::failure("<no answer>") : answers.front();
}

}  // namespace quarnel::testing
