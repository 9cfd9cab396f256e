#pragma once
// The answer of one script message. Given while the message is handled, it is
// the message's reply. Given later (a dialog's), it goes to the call's reply
// slot by a script, and the message has had WebKit's own empty reply, which the
// bridge script takes as no answer: WebKit turns a reply value over in the
// script context it holds at that moment, and after ten idle seconds that is a
// new one, not the one the value was made in. A value of another engine there
// corrupts the host's heap.

#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "bridge/page_view.h"
#include "calls/command_call.h"
#include "host/gobject_ptr.h"

namespace quarnel {

class MessageReply {
 public:
  // `context` is the one of the message's value; `view` the one that sent it.
  MessageReply(WebKitScriptMessageReply* reply, JSCContext* context, WebKitWebView* view,
               std::optional<ReplySlots> slots, std::string invoke_key);

  void answer(CommandReply reply);

  // The message's handler returns: later answers go by script.
  void handled();

 private:
  GLibPtr<WebKitScriptMessageReply, webkit_script_message_reply_unref> reply_;
  GObjectPtr<JSCContext> context_;
  WeakView view_;
  std::optional<ReplySlots> slots_;
  std::string invoke_key_;
};

}  // namespace quarnel
