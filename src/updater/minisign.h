#pragma once
// Checking a minisign signature (Ed25519 over the bytes, or over their
// BLAKE2b-512 hash for the pre-hashed form, plus the trusted comment's own
// signature) against a minisign public key.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel::updater {

inline constexpr const char kInvalidEncodingText[] = "Invalid encoding in minisign data";
inline constexpr const char kVerificationFailedText[] = "The signature verification failed";
inline constexpr const char kUnexpectedAlgorithmText[] = "Unexpected signature algorithm";
inline constexpr const char kDifferentKeyText[] =
    "The signature was created with a different key than the one provided";
inline constexpr const char kUnsupportedAlgorithmText[] =
    "This signature algorithm is not supported by this implementation";

struct MinisignPublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

// The text of a public-key file (an untrusted comment line, then the key line),
// or the key line alone.
Result<MinisignPublicKey> parse_public_key(std::string_view text);
// The text of a signature file: untrusted comment, signature, trusted comment,
// global signature.
Result<MinisignSignature> parse_signature(std::string_view text);

Status verify(const MinisignPublicKey& key, const MinisignSignature& signature, std::string_view message);

// base64 of the public-key file and of the signature file, as the update
// configuration and the manifest carry them.
Status verify_encoded(std::string_view public_key_base64, std::string_view signature_base64,
                      std::string_view message);

// The text for a signature that is not base64 of a signature file.
std::string undecodable_signature_text();

// Plain base64 (the original alphabet, padded); nullopt-like failure as an empty Result.
Result<std::string> decode_base64(std::string_view text);

}  // namespace quarnel::updater
