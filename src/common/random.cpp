/*
 * Wraps libsodium's random source, initialising it once before any draw. `random_hex` writes the
 * drawn bytes as hex text.
 */
#include "common/random.h"

#include <sodium.h>

#include <cstdlib>
#include <vector>

namespace quarnel {

namespace {

void ensure_sodium() {
  // A function-local static, so `sodium_init` runs only on the first call even with several
  // threads.
  static const bool ready = sodium_init() >= 0;
  if (!ready) std::abort();  // no random source: nothing safe can be done
}

}  // namespace

std::uint32_t random_u32() {
  ensure_sodium();
  return randombytes_random();
}

std::uint64_t random_u64() {
  ensure_sodium();
  std::uint64_t n = 0;
  randombytes_buf(&n, sizeof n);
  return n;
}

std::string random_hex(std::size_t byte_count) {
  ensure_sodium();
  std::vector<unsigned char> bytes(byte_count);
  randombytes_buf(bytes.data(), bytes.size());
  // One extra byte holds the NUL that `sodium_bin2hex` writes. Four bytes give 9 characters here
  // and 8 digits after `pop_back`; zero bytes give an empty string.
  std::string hex(byte_count * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  hex.pop_back();
  return hex;
}

}  // namespace quarnel
