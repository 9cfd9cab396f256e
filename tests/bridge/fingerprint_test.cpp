// The machine fingerprint: a keyed hash of the machine id, never the id.

#include <gtest/gtest.h>

#include <regex>

#include "commands/machine_fingerprint.h"
#include "platform/machine_id.h"
#include "test_support.h"

namespace quarnel::testing {
namespace {

// Thirty-two hex digits used as the machine id; the cases below expect the same fingerprint
// whatever whitespace surrounds it.
constexpr const char* kId = "0123456789abcdef0123456789abcdef";
// HMAC-SHA256 under the application key, worked out independently.
constexpr const char* kIdFingerprint = "54e39755cdc20c40a1ed50c0caa7e3873572ccf2ac58a5eb3aec87b2f8142a4f";

TEST(Fingerprint, FormsOfTheAnswer) {
  struct Case {
    std::optional<std::string> id;
    std::string expected;
  };
  // Ids that differ only by leading or trailing spaces, tabs, CR or LF map to one fingerprint, so
  // the id is trimmed before hashing; an id that is empty after trimming, or absent, gives the
  // fixed text "unknown-machine" instead of a hash.
  const Case cases[] = {
      {kId, kIdFingerprint},
      {std::string(kId) + "\n", kIdFingerprint},
      {std::string(" \t") + kId + "\r\n", kIdFingerprint},
      {"fedcba9876543210fedcba9876543210", "13f83f88781ab9e281be7368ddcaf3b5a9da2c92f0038bd5770248892b7c7e02"},
      {"", "unknown-machine"},
      {" \n\t", "unknown-machine"},
      {std::nullopt, "unknown-machine"},
  };
  for (const Case& c : cases) {
    // machine_fingerprint takes an optional string_view, so the owned optional string is viewed
    // here; the view points into c.id, which outlives the call.
    std::optional<std::string_view> id;
    if (c.id) id = *c.id;
    EXPECT_EQ(machine_fingerprint(id), c.expected) << (c.id ? *c.id : "<none>");
  }
}

TEST(Fingerprint, NeverCarriesTheRawId) {
  std::string answer = machine_fingerprint(std::string_view(kId));
  EXPECT_EQ(answer.find(kId), std::string::npos);
  // The answer is exactly 64 lowercase hex digits, the length of a hex-encoded SHA-256 digest.
  EXPECT_TRUE(std::regex_match(answer, std::regex("[0-9a-f]{64}")));
}

TEST(Fingerprint, ReadsTheIdFileOnEveryCall) {
  TempDir temp;
  const std::string file = temp / "machine-id";
  // read_machine_id gives an empty optional while the file is missing, then the file's bytes
  // untrimmed, newline included; the second write shows nothing is kept between calls.
  EXPECT_FALSE(read_machine_id(file));
  write_text(file, std::string(kId) + "\n");
  EXPECT_EQ(read_machine_id(file), std::string(kId) + "\n");
  write_text(file, "other\n");
  EXPECT_EQ(read_machine_id(file), "other\n");
  // This machine's own answer has one of the two forms.
  EXPECT_TRUE(std::regex_match(get_machine_fingerprint_cmd(), std::regex("[0-9a-f]{64}|unknown-machine")));
}

}  // namespace
}  // namespace quarnel::testing
