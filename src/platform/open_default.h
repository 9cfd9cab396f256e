#pragma once
// Opening a file or an address with the desktop's default program: the
// desktop's launch on the URI, never a shell or a command line.

#include <string_view>

#include "common/result.h"

namespace quarnel {

// Failures read "<message> (os error <code>)".
Status open_with_default_program(std::string_view path);
Status open_uri_with_default_program(std::string_view uri);

}  // namespace quarnel
