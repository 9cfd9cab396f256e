#pragma once
// Shared pieces of the bridge tests: a scripted desktop and a router that records the one answer of each call.

#include <filesystem>
#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/command_router.h"
#include "support/temp_dir.h"

namespace quarnel {

inline bool operator==(const CommandReply& a, const CommandReply& b) {
  return a.ok == b.ok && a.text == b.text && a.plain == b.plain;
}
inline void PrintTo(const CommandReply& reply, std::ostream* out) {
  *out << (!reply.ok ? "failure " : reply.plain ? "text " : "success ") << reply.text;
}

}  // namespace quarnel

namespace quarnel::testing {

inline CommandReply ok(std::string json_text) { return CommandReply::success(std::move(json_text)); }
inline CommandReply plain(std::string text) { return CommandReply::plain_text(std::move(text)); }
inline CommandReply err(std::string text) { return CommandReply::failure(std::move(text)); }

// Answers dialogs from what the test queued; records what was asked.
class FakeDesktop : public Desktop {
 public:
  std::vector<std::vector<std::string>> open_answers;
  std::vector<std::optional<std::string>> save_answers;
  std::vector<bool> message_answers;
  std::vector<OpenDialogRequest> open_requests;
  std::vector<SaveDialogRequest> save_requests;
  std::vector<MessageRequest> messages;
  std::vector<std::string> opened_addresses;
  int restarts = 0;
  std::optional<int> exit_status;

  void open_dialog(OpenDialogRequest request, std::function<void(std::vector<std::string>)> done) override;
  void save_dialog(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done) override;
  void message_dialog(MessageRequest request, std::function<void(bool)> done) override;
  Status open_address(const std::string& address) override;
  void restart() override { ++restarts; }
  void exit(int status) override { exit_status = status; }
};

inline constexpr const char* kTestKey = "test-invoke-key";

struct Harness {
  explicit Harness(const std::filesystem::path& root, PermissionGrants grants = build_permission_grants());

  // The call's answers (one for a sound call, none for a wrong key).
  std::vector<CommandReply> call(const std::string& name, CallArgs args = nlohmann::json::object(),
                                 nlohmann::json options = nlohmann::json::object(), std::string key = kTestKey,
                                 OriginKind origin = OriginKind::local, std::string window = "main");
  // The one answer of a call; fails the test when there is not exactly one.
  CommandReply answer(const std::string& name, CallArgs args = nlohmann::json::object(),
                      nlohmann::json options = nlohmann::json::object());

  ScopeFolders folders;
  FakeDesktop desktop;
  std::unique_ptr<CommandRouter> router;
};

}  // namespace quarnel::testing
