#include "bridge/invoke_key.h"

#include <sodium.h>

#include "common/random.h"

namespace quarnel {

std::string make_invoke_key() { return random_hex(16); }

bool invoke_key_matches(std::string_view expected, std::string_view given) {
  // Constant time, so the key cannot be guessed byte by byte.
  return !expected.empty() && expected.size() == given.size() &&
         sodium_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

}  // namespace quarnel
