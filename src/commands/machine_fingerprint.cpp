/*
 * Derives a stable, per-application machine identifier. The raw id is trimmed and keyed-hashed
 * with HMAC-SHA256 under a fixed application key, and the digest is returned as lower-case hex. A
 * missing id, an id that trims to nothing, or a libsodium start-up failure all yield the
 * unknown-machine marker instead.
 */
#include "commands/machine_fingerprint.h"

#include <sodium.h>

#include "platform/machine_id.h"

namespace quarnel {

namespace {

// Not a secret: it only makes the hash specific to this application, so the
// answer cannot be matched with the id other programs derive.
constexpr std::string_view kApplicationKey = "com.quarnelwire.app/machine-fingerprint/v1";

std::string_view trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\v\f";
  auto first = text.find_first_not_of(blanks);
  // Text made only of blanks trims to empty, which the caller maps to the unknown marker.
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(blanks);
  // For "  abc\n", first is 2 and last is 4, so the substring starts at 2 with length 3, giving
  // "abc".
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string machine_fingerprint(std::optional<std::string_view> machine_id) {
  if (!machine_id) return std::string(kUnknownMachine);
  std::string_view id = trim(*machine_id);
  if (id.empty() || sodium_init() < 0) return std::string(kUnknownMachine);

  crypto_auth_hmacsha256_state state;
  unsigned char digest[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(kApplicationKey.data()),
                              kApplicationKey.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(id.data()), id.size());
  crypto_auth_hmacsha256_final(&state, digest);

  // `sodium_bin2hex` writes a terminating NUL, so the 32-byte digest needs 65 bytes here for its
  // 64 digits.
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  // The length excludes the NUL, leaving exactly 64 characters.
  return std::string(hex, sizeof digest * 2);
}

std::string get_machine_fingerprint_cmd() {
  auto id = read_machine_id();
  return id ? machine_fingerprint(std::string_view(*id)) : machine_fingerprint(std::nullopt);
}

}  // namespace quarnel
