/*
 * Gives `Reply` its one-answer rule through shared state: the first `send` wins and later sends do
 * nothing. When the last copy dies unanswered, the destructor delivers a failure through the sink.
 */
#include "calls/command_call.h"

#include <utility>

namespace quarnel {

struct Reply::State {
  Sink sink;
  bool answered = false;

  ~State() {
    if (!answered && sink) sink(CommandReply::failure("the command ended without an answer"));
  }
};

Reply::Reply(Sink sink) : state_(std::make_shared<State>()) { state_->sink = std::move(sink); }

void Reply::send(CommandReply reply) const {
  if (state_->answered) return;
  state_->answered = true;
  Sink sink = std::move(state_->sink);
  if (sink) sink(std::move(reply));
}

bool Reply::answered() const { return state_->answered; }

}  // namespace quarnel
