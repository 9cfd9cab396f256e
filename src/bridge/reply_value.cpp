#include "bridge/reply_value.h"

#include <memory>
#include <string>

namespace quarnel {

GObjectPtr<JSCValue> reply_value(JSCContext* context, CommandReply reply) {
  GObjectPtr<JSCValue> text;
  {
    // The bytes lend the string itself; it goes once the engine has its own.
    auto owned = std::make_unique<std::string>(std::move(reply.text));
    std::string& view = *owned;
    GBytesPtr bytes(g_bytes_new_with_free_func(
        view.data(), view.size(), [](gpointer string) { delete static_cast<std::string*>(string); }, owned.release()));
    text.reset(jsc_value_new_string_from_bytes(context, bytes.get()));
  }
  GObjectPtr<JSCValue> ok(jsc_value_new_boolean(context, reply.ok));
  if (reply.ok && reply.plain) {
    GObjectPtr<JSCValue> form(jsc_value_new_string(context, "text"));
    return GObjectPtr<JSCValue>(jsc_value_new_array(context, JSC_TYPE_VALUE, ok.get(), JSC_TYPE_VALUE, text.get(),
                                                    JSC_TYPE_VALUE, form.get(), G_TYPE_NONE));
  }
  return GObjectPtr<JSCValue>(
      jsc_value_new_array(context, JSC_TYPE_VALUE, ok.get(), JSC_TYPE_VALUE, text.get(), G_TYPE_NONE));
}

}  // namespace quarnel
