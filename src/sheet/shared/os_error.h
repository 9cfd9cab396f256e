#pragma once

#include <string>

namespace quarnel::sheet {

// "<system description> (os error N)", the form the user sees for a file that
// cannot be opened or read.
std::string os_error_text(int error_number);

}  // namespace quarnel::sheet
