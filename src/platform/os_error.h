#pragma once
#include <string>

namespace quarnel {

// "<system message> (os error <code>)"
std::string os_error_text(int error_number);

}  // namespace quarnel
