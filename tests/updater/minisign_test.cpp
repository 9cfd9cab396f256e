// Signatures made by Debian's minisign, checked by our verifier.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "update_fixture.h"
#include "updater/minisign.h"

namespace quarnel::testing {
namespace {

using namespace quarnel::updater;

// g_base64_encode returns a newly allocated string, which is copied and then released with g_free.
std::string base64_of(const std::string& bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(text);
  g_free(text);
  return out;
}

// value() throws on input that decode_base64 rejects.
std::string decoded(const std::string& base64) { return decode_base64(base64).value(); }

// A minisign file (base64) with the decoded bytes of one of its lines changed.
std::string with_line(const std::string& file_base64, int line, const std::function<void(std::string&)>& change) {
  std::string file = decoded(file_base64);
  std::size_t start = 0;
  for (int i = 0; i < line; ++i) start = file.find('\n', start) + 1;
  // std::min turns npos, when no newline follows, into the end of the file.
  auto end = std::min(file.find('\n', start), file.size());
  std::string raw = decode_base64(file.substr(start, end - start)).value();
  change(raw);
  // Only the chosen line is re-encoded and spliced back in; the whole file is then encoded again,
  // the form the verifier takes.
  return base64_of(file.substr(0, start) + base64_of(raw) + file.substr(end));
}

// The signature file with its second line (algorithm, key id, signature) changed.
std::string with_signature_line(const std::string& signature_base64, const std::function<void(std::string&)>& change) {
  return with_line(signature_base64, 1, change);
}

class MinisignTest : public SignedWorldTest {};

TEST_F(MinisignTest, AcceptsBothFormsOfTheRealSigner) {
  // The length is given so that the embedded NUL does not end the string; the payload also carries
  // a 0xFF byte.
  const std::string bytes = std::string("\x7F" "ELF payload\0\xFF", 15);
  std::string file = world->write("pkg", bytes);
  for (bool legacy : {false, true}) {
    std::string signature = world->sign(*key, file, legacy);
    // The plain and legacy forms differ in the first characters of the signature line, so the
    // check is made on the decoded file.
    EXPECT_EQ(decoded(signature).find(legacy ? "\nRW" : "\nRU") != std::string::npos, true) << legacy;
    Status verified = verify_encoded(key->public_base64, signature, bytes);
    EXPECT_TRUE(verified) << (verified ? "" : verified.error()) << " legacy=" << legacy;
  }
  std::string empty = world->write("empty", "");
  // An empty message verifies as well.
  EXPECT_TRUE(verify_encoded(key->public_base64, world->sign(*key, empty), ""));
}

TEST_F(MinisignTest, RefusesWithTheVerifierTexts) {
  const std::string bytes(10000, 'q');
  std::string file = world->write("refused", bytes);
  const std::string hashed = world->sign(*key, file);
  const std::string legacy = world->sign(*key, file, true);
  std::string tampered = bytes;
  // Flips the lowest bit of one byte in the middle of the 10000-byte message.
  tampered[5000] ^= 1;
  std::string signature_file = decoded(hashed);
  std::string changed_comment = signature_file;
  // The 18 skipped characters are the newline and "trusted comment: "; only the first character of
  // the comment changes, and the signature lines stay untouched.
  changed_comment.replace(changed_comment.find("\ntrusted comment: ") + 18, 1, "X");

  struct Case {
    const char* name;
    std::string pubkey, signature, message, text;
  };
  // Each verifier text is reached in more than one way. Byte 0 of the signature line gives an
  // unexpected algorithm; byte 2, inside the key id, gives a different key. A line one byte too
  // long, or an empty public key, gives an encoding error. A 42-byte key line whose first two
  // bytes are Xx gives an unsupported algorithm.
  const Case cases[] = {
      {"one byte changed", key->public_base64, hashed, tampered, kVerificationFailedText},
      {"one byte changed, legacy", key->public_base64, legacy, tampered, kVerificationFailedText},
      {"truncated", key->public_base64, hashed, bytes.substr(0, bytes.size() - 1), kVerificationFailedText},
      {"trusted comment changed", key->public_base64, base64_of(changed_comment), bytes, kVerificationFailedText},
      {"another key", other->public_base64, hashed, bytes, kDifferentKeyText},
      {"signature not base64", key->public_base64, "%%%not base64%%%", bytes, undecodable_signature_text()},
      {"signature file cut short", key->public_base64, base64_of(signature_file.substr(0, 60)), bytes,
       kInvalidEncodingText},
      {"signature line not base64", key->public_base64,
       base64_of("untrusted comment: x\n!!!!\ntrusted comment: t\nAAAA\n"), bytes, kInvalidEncodingText},
      {"unknown signature algorithm", key->public_base64,
       with_signature_line(hashed, [](std::string& raw) { raw[0] = 'X'; }), bytes, kUnexpectedAlgorithmText},
      {"prehashed mark on a legacy signature", key->public_base64,
       with_signature_line(legacy, [](std::string& raw) { raw[1] = 'D'; }), bytes, kVerificationFailedText},
      {"key id changed", key->public_base64,
       with_signature_line(hashed, [](std::string& raw) { raw[2] ^= 1; }), bytes, kDifferentKeyText},
      {"no public key (the default build)", "", hashed, bytes, kInvalidEncodingText},
      {"public key one byte too long", with_line(key->public_base64, 1, [](std::string& raw) { raw += 'k'; }), hashed,
       bytes, kInvalidEncodingText},
      {"signature one byte too long", key->public_base64,
       with_signature_line(hashed, [](std::string& raw) { raw += 's'; }), bytes, kInvalidEncodingText},
      {"global signature one byte too long", key->public_base64,
       with_line(hashed, 3, [](std::string& raw) { raw += 'g'; }), bytes, kInvalidEncodingText},
      {"public key of another algorithm", base64_of("untrusted comment: k\n" + base64_of("Xx" + std::string(40, 'k'))),
       hashed, bytes, kUnsupportedAlgorithmText},
  };
  for (const Case& c : cases) {
    Status verified = verify_encoded(c.pubkey, c.signature, c.message);
    // ASSERT stops at the first case that is accepted.
    ASSERT_FALSE(verified) << c.name;
    EXPECT_EQ(verified.error(), c.text) << c.name;
  }
}

// Only parts of the text are checked, so its wording may change around them.
TEST(MinisignText, UndecodableSignatureSaysWhatItMustBe) {
  std::string text = undecodable_signature_text();
  EXPECT_NE(text.find("could not be decoded"), std::string::npos);
  EXPECT_NE(text.find("valid base64 string"), std::string::npos);
  EXPECT_NE(text.find("packaging step"), std::string::npos);
}

}  // namespace
}  // namespace quarnel::testing
