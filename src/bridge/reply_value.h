#pragma once
// The value that answers a script message: [true, "<JSON>"],
// [true, "<plain text>", "text"] (a file's text, which the page takes as it
// is) or [false, "<text>"]. A sheet's rows can be hundreds of megabytes: the text
// goes to the script engine as it is, neither prefixed nor copied by us.

#include <jsc/jsc.h>

#include "calls/command_call.h"
#include "host/gobject_ptr.h"

namespace quarnel {

GObjectPtr<JSCValue> reply_value(JSCContext* context, CommandReply reply);

}  // namespace quarnel
