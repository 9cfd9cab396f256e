/*
 * Delivers one command answer. While the message handler runs, it goes as the message's direct
 * reply, made in the message's own script context. Afterwards, it goes as a script run in the
 * sending view, aimed at the call's reply slot.
 */
#include "bridge/message_reply.h"

#include "bridge/page_scripts.h"
#include "bridge/reply_value.h"

namespace quarnel {

MessageReply::MessageReply(WebKitScriptMessageReply* reply, JSCContext* context, WebKitWebView* view,
                           std::optional<ReplySlots> slots, std::string invoke_key)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(JSC_CONTEXT(g_object_ref(context))),
      view_(view),
      slots_(slots),
      invoke_key_(std::move(invoke_key)) {}

void MessageReply::answer(CommandReply reply) {
  // After handled(), reply_ is empty, so later answers take the script path.
  if (reply_) {
    GObjectPtr<JSCValue> value = reply_value(context_.get(), std::move(reply));
    webkit_script_message_reply_return_value(reply_.get(), value.get());
    return;
  }
  auto view = view_.get();
  // With no slots, or once the view is gone, a late answer is dropped.
  if (view && slots_) run_bridge_script(view.get(), late_answer_script(invoke_key_, *slots_, reply));
}

void MessageReply::handled() {
  // Dropping the reply leaves WebKit to send its own empty reply.
  reply_.reset();
  context_.reset();
}

}  // namespace quarnel
