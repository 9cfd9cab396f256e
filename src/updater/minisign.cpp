/*
 * Checks minisign signatures with libsodium. verify_encoded takes the public key and the
 * signature, each as base64 of a whole minisign file, and decodes and parses them into fixed-size
 * arrays. verify first checks that the key ids agree. It then checks the Ed25519 signature over
 * the message, or over its BLAKE2b hash for prehashed signatures. Finally it checks the global
 * signature that binds the trusted comment.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace quarnel::updater {

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

Error invalid_encoding() { return failure(kInvalidEncodingText); }

// A final newline adds no empty line, and a carriage return before each newline is dropped, so
// either line ending reads the same.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// Exactly `size` bytes, or the encoding error.
template <std::size_t N>
Result<std::string> decode_exact(std::string_view text, std::size_t size = N) {
  // Spaces and tabs around the line are trimmed before decoding; the size check rejects any other
  // length.
  auto bytes = decode_base64(trimmed(text));
  if (!bytes || bytes->size() != size) return invalid_encoding();
  return bytes;
}

template <std::size_t N>
void copy_into(std::array<unsigned char, N>& out, std::string_view bytes) {
  // Copies exactly N bytes; the decode_exact sizes checked earlier guarantee they are there.
  std::copy_n(bytes.begin(), N, out.begin());
}

}  // namespace

Result<std::string> decode_base64(std::string_view text) {
  if (sodium_init() < 0) return invalid_encoding();
  // Room for the largest possible output: 56 characters give 42 + 3 = 45 bytes, and resize then
  // trims to the decoded length.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Decoding that stops before the end of the text, as at an invalid character, counts as a
  // failure instead of a partial result.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return invalid_encoding();
  }
  out.resize(length);
  return out;
}

Result<MinisignPublicKey> parse_public_key(std::string_view text) {
  auto lines = lines_of(text);
  std::string_view key_line;
  if (lines.size() >= 2 && lines[0].substr(0, kUntrustedPrefix.size()) == kUntrustedPrefix) {
    key_line = lines[1];
  } else if (lines.size() == 1) {
    // A single line is taken as the bare base64 key without its comment line.
    key_line = lines[0];
  } else {
    return invalid_encoding();
  }
  // 42 bytes: the 2-byte algorithm tag, the 8-byte key id and the 32-byte Ed25519 public key.
  auto bytes = decode_exact<42>(key_line);
  if (!bytes) return bytes.take_error();
  std::string_view raw = *bytes;
  if (raw.substr(0, 2) != "Ed") return failure(kUnsupportedAlgorithmText);
  MinisignPublicKey key;
  copy_into(key.key_id, raw.substr(2, 8));
  copy_into(key.key, raw.substr(10, 32));
  return key;
}

Result<MinisignSignature> parse_signature(std::string_view text) {
  auto lines = lines_of(text);
  // A signature file needs four lines in this order: the untrusted comment, the signature, the
  // trusted comment and the global signature.
  if (lines.size() < 4 || lines[0].substr(0, kUntrustedPrefix.size()) != kUntrustedPrefix ||
      lines[2].substr(0, kTrustedPrefix.size()) != kTrustedPrefix) {
    return invalid_encoding();
  }
  // 74 bytes: the 2-byte algorithm tag, the 8-byte key id and the 64-byte signature.
  auto bytes = decode_exact<74>(lines[1]);
  if (!bytes) return bytes.take_error();
  std::string_view raw = *bytes;
  MinisignSignature signature;
  // "ED" marks a signature made over a BLAKE2b hash of the message rather than over the message
  // itself.
  if (raw.substr(0, 2) == "ED") {
    signature.prehashed = true;
  } else if (raw.substr(0, 2) != "Ed") {
    return failure(kUnexpectedAlgorithmText);
  }
  copy_into(signature.key_id, raw.substr(2, 8));
  copy_into(signature.signature, raw.substr(10, 64));
  signature.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  auto global = decode_exact<64>(lines[3]);
  if (!global) return global.take_error();
  copy_into(signature.global_signature, *global);
  return signature;
}

Status verify(const MinisignPublicKey& key, const MinisignSignature& signature, std::string_view message) {
  if (sodium_init() < 0) return failure(kVerificationFailedText);
  // A signature from another key fails with its own text before any cryptography runs.
  if (key.key_id != signature.key_id) return failure(kDifferentKeyText);
  std::array<unsigned char, crypto_generichash_BYTES_MAX> hash{};
  const unsigned char* signed_bytes = reinterpret_cast<const unsigned char*>(message.data());
  std::size_t signed_size = message.size();
  if (signature.prehashed) {
    // The hash uses libsodium's 64-byte maximum output, the digest that prehashed signatures sign.
    crypto_generichash(hash.data(), hash.size(), signed_bytes, signed_size, nullptr, 0);
    signed_bytes = hash.data();
    signed_size = hash.size();
  }
  if (crypto_sign_verify_detached(signature.signature.data(), signed_bytes, signed_size, key.key.data()) != 0) {
    return failure(kVerificationFailedText);
  }
  // The trusted comment is signed together with the signature itself.
  std::string global(signature.signature.begin(), signature.signature.end());
  global += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(), reinterpret_cast<const unsigned char*>(global.data()),
                                  global.size(), key.key.data()) != 0) {
    return failure(kVerificationFailedText);
  }
  return success();
}

std::string undecodable_signature_text() {
  return "The signature could not be decoded, please check if it is a valid base64 string. The signature must be the "
         "contents of the .minisig file made by the packaging step, as a string.";
}

Status verify_encoded(std::string_view public_key_base64, std::string_view signature_base64,
                      std::string_view message) {
  auto key_text = decode_base64(trimmed(public_key_base64));
  if (!key_text) return key_text.take_error();
  auto key = parse_public_key(*key_text);
  if (!key) return key.take_error();
  auto signature_text = decode_base64(trimmed(signature_base64));
  // A signature that is not base64 gets a longer explanatory text, while an undecodable key keeps
  // the plain encoding error.
  if (!signature_text) return failure(undecodable_signature_text());
  auto signature = parse_signature(*signature_text);
  if (!signature) return signature.take_error();
  return verify(*key, *signature, message);
}

}  // namespace quarnel::updater
