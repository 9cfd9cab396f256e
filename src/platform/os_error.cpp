#include "platform/os_error.h"

#include <cstring>

namespace quarnel {

std::string os_error_text(int error_number) {
  char buffer[256];
  // GNU strerror_r returns the message, which may or may not live in buffer.
  const char* message = strerror_r(error_number, buffer, sizeof buffer);
  std::string text(message);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text + " (os error " + std::to_string(error_number) + ")";
}

}  // namespace quarnel
