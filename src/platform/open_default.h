#pragma once
// Opening a file or an address with the desktop's default program: the
// desktop's launch on the URI, never a shell or a command line.

#include <glib.h>

#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel {

// Failures read "<message> (os error <code>)", or the message alone for an
// error of another domain than GIO's.
Status open_with_default_program(std::string_view path);
Status open_uri_with_default_program(std::string_view uri);

std::string launch_error_text(const GError* error);

}  // namespace quarnel
