/*
 * Turns a command reply into the array a script message receives. The reply text becomes a script
 * string first, then the ok flag goes before it, and a "text" marker is added as a third element
 * for plain successes.
 */
#include "bridge/reply_value.h"

#include <string>
#include <utility>

namespace quarnel {

GObjectPtr<JSCValue> reply_value(JSCContext* context, CommandReply reply) {
  GObjectPtr<JSCValue> text;
  {
    // The bytes lend the string itself; it goes once the engine has its own.
    GBytesPtr bytes = bytes_owning(std::move(reply.text));
    text.reset(jsc_value_new_string_from_bytes(context, bytes.get()));
  }
  GObjectPtr<JSCValue> ok(jsc_value_new_boolean(context, reply.ok));
  // A failure gives two elements even when `plain` is set, because the marker depends on both
  // flags.
  if (reply.ok && reply.plain) {
    GObjectPtr<JSCValue> form(jsc_value_new_string(context, "text"));
    return GObjectPtr<JSCValue>(jsc_value_new_array(context, JSC_TYPE_VALUE, ok.get(), JSC_TYPE_VALUE, text.get(),
                                                    JSC_TYPE_VALUE, form.get(), G_TYPE_NONE));
  }
  return GObjectPtr<JSCValue>(
      jsc_value_new_array(context, JSC_TYPE_VALUE, ok.get(), JSC_TYPE_VALUE, text.get(), G_TYPE_NONE));
}

}  // namespace quarnel
