#pragma once
// One command call from the page and its one answer.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace quarnel {

// Binary payloads (the PDF export's bytes) travel as they are, never as JSON.
struct RawBytes {
  std::string data;
};

using CallArgs = std::variant<nlohmann::json, RawBytes>;

// The page's two reply slots of a call (random ids its bridge script keeps).
struct ReplySlots {
  std::uint32_t callback = 0;
  std::uint32_t error = 0;
};

struct CommandCall {
  std::string name;
  CallArgs args = nlohmann::json::object();
  // Call options: named values that travel beside a bytes payload (a write's path).
  nlohmann::json options = nlohmann::json::object();
  std::string invoke_key;
  // Named in a script message; where an answer given after its reply goes.
  std::optional<ReplySlots> slots;
};

// Success carries the reply as JSON text (a sheet's rows arrive already written),
// or as plain text when the reply is a file's text: the page takes that as it
// is, with no JSON string to write here and parse there. Failure carries the
// plain error text.
struct CommandReply {
  bool ok = false;
  std::string text;
  bool plain = false;

  static CommandReply success(std::string json_text) { return {true, std::move(json_text), false}; }
  static CommandReply plain_text(std::string text) { return {true, std::move(text), true}; }
  static CommandReply failure(std::string error_text) { return {false, std::move(error_text), false}; }
};

// The page's pair of reply slots as seen from the host: answered exactly once.
// Copies share one state, so an asynchronous module can keep it in a callback;
// when the last copy goes without an answer the call still fails with a text
// instead of hanging.
class Reply {
 public:
  using Sink = std::function<void(CommandReply)>;

  explicit Reply(Sink sink);

  void send(CommandReply reply) const;
  void succeed(std::string json_text) const { send(CommandReply::success(std::move(json_text))); }
  void succeed_text(std::string text) const { send(CommandReply::plain_text(std::move(text))); }
  void fail(std::string error_text) const { send(CommandReply::failure(std::move(error_text))); }
  // A file name from the system need not be UTF-8: such bytes reach the page as
  // U+FFFD instead of failing the dump (a dialog answers outside any handler).
  void succeed_json(const nlohmann::json& value) const {
    succeed(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }

  bool answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace quarnel
