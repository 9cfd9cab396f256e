// The release manifest, the package keys and the version rule.

#include <gtest/gtest.h>

#include "updater/manifest.h"

namespace quarnel::testing {
namespace {

using namespace quarnel::updater;
using nlohmann::json;

// value() throws on text that is not a semantic version, so a mistyped case fails the test instead
// of comparing a default.
SemanticVersion version(const char* text) { return parse_semantic_version(text).value(); }

// read_manifest keeps the whole parsed answer in raw, so unknown fields such as extra stay
// readable. A null notes and a missing pub_date both come back as empty optionals.
TEST(Manifest, ReadsTheFieldsAndKeepsTheWholeAnswer) {
  auto read = read_manifest(
      R"({"version":"0.5.0","notes":"Faster","pub_date":"2026-12-01T10:00:00Z","platforms":{},"extra":[1]})");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->version_text, "0.5.0");
  EXPECT_EQ(read->notes, "Faster");
  EXPECT_EQ(read->pub_date, "2026-12-01T10:00:00Z");
  EXPECT_EQ(read->raw["extra"], json::array({1}));
  auto bare = read_manifest(R"({"version":"1.0.0","notes":null})");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->notes);
  EXPECT_FALSE(bare->pub_date);
}

TEST(Manifest, BadBodiesFailWithTheReadingError) {
  struct Case {
    const char* body;
    const char* starts_with;
  };
  // Errors are compared by prefix. The cases cover a body that is not JSON, an empty body, a top
  // level that is not an object, each field of the wrong JSON type, and a version that fails the
  // semantic rule, such as 1.0 with no patch number.
  const Case cases[] = {
      {"<html>not json</html>", "the release JSON could not be read: "},
      {"", "the release JSON could not be read: "},
      {"[1,2]", "invalid type: sequence, expected an object for `release JSON`"},
      {R"({"notes":"x"})", "missing field `version`"},
      {R"({"version":5})", "invalid type: integer `5`, expected a string for `version`"},
      {R"({"version":null})", "invalid type: null, expected a string for `version`"},
      {R"({"version":"five"})", "the release version is not a semantic version: five"},
      {R"({"version":"1.0"})", "the release version is not a semantic version: 1.0"},
      {R"({"version":"1.0.0","notes":7})", "invalid type: integer `7`, expected a string for `notes`"},
      {R"({"version":"1.0.0","platforms":[]})", "invalid type: sequence, expected a map for `platforms`"},
  };
  for (const Case& c : cases) {
    auto read = read_manifest(c.body);
    ASSERT_FALSE(read) << c.body;
    EXPECT_EQ(read.error().rfind(c.starts_with, 0), 0u) << c.body << " gave " << read.error();
  }
}

TEST(Manifest, PackageKeysFollowTheKindTheExecutableCarries) {
  // The kind adds linux-x86_64-<kind> ahead of the plain key, and an empty kind leaves only the
  // plain key.
  EXPECT_EQ(package_keys("deb"), (std::vector<std::string>{"linux-x86_64-deb", "linux-x86_64"}));
  EXPECT_EQ(package_keys(""), (std::vector<std::string>{"linux-x86_64"}));
}

TEST(Manifest, ChoosesTheFirstKeyWithBothFields) {
  struct Case {
    const char* name;
    json manifest;
    std::string kind;
    std::string url_or_error;
  };
  const json both = {{"url", "https://h/deb"}, {"signature", "s1"}};
  const json plain = {{"url", "https://h/elf"}, {"signature", "s2"}};
  // choose_package tries the keys in order and takes the first platforms entry that has both url
  // and signature. When none matches, the error lists the keys it tried. When platforms is absent
  // or null it uses the top-level url and signature, and each missing field gets its own text.
  const Case cases[] = {
      {"kind first", {{"platforms", {{"linux-x86_64-deb", both}, {"linux-x86_64", plain}}}}, "deb", "https://h/deb"},
      {"falls back", {{"platforms", {{"linux-x86_64", plain}}}}, "deb", "https://h/elf"},
      {"no kind skips the kind key", {{"platforms", {{"linux-x86_64-deb", both}, {"linux-x86_64", plain}}}}, "",
       "https://h/elf"},
      {"an entry without a signature is passed over",
       {{"platforms", {{"linux-x86_64-deb", {{"url", "https://h/x"}}}, {"linux-x86_64", plain}}}}, "deb",
       "https://h/elf"},
      {"none found, with the kind",
       {{"platforms", {{"windows-x86_64", plain}}}},
       "deb",
       "None of the fallback platforms `[\"linux-x86_64-deb\", \"linux-x86_64\"]` were found in the response "
       "`platforms` object"},
      {"none found, without a kind",
       {{"platforms", json::object()}},
       "",
       "None of the fallback platforms `[\"linux-x86_64\"]` were found in the response `platforms` object"},
      {"top level", {{"url", "https://h/top"}, {"signature", "s"}}, "deb", "https://h/top"},
      {"platforms null: the top level", {{"platforms", nullptr}, {"url", "https://h/top"}, {"signature", "s"}}, "deb",
       "https://h/top"},
      {"top level without url", {{"signature", "s"}}, "", "the `url` field was not set on the updater response"},
      {"top level without signature", {{"url", "https://h/top"}}, "",
       "the `signature` field was not set on the updater response"},
  };
  for (const Case& c : cases) {
    json body = c.manifest;
    body["version"] = "0.1.0";  // older: the choice comes first whatever the version
    auto manifest = read_manifest(body.dump());
    ASSERT_TRUE(manifest) << c.name;
    auto chosen = choose_package(*manifest, package_keys(c.kind));
    // One expected string holds either the chosen url or the error text.
    EXPECT_EQ(chosen ? chosen->url : chosen.error(), c.url_or_error) << c.name;
  }
}

TEST(Manifest, EndpointPlaceholdersArePutIn) {
  struct Case {
    const char* endpoint;
    const char* kind;
    const char* address;
  };
  const Case cases[] = {
      {"https://h/update.json", "deb", "https://h/update.json"},
      {"https://h/{{target}}/{{arch}}/{{current_version}}?k={{bundle_type}}", "deb", "https://h/linux/x86_64/0.4.4?k=deb"},
      {"https://h/%7B%7Btarget%7D%7D-%7b%7barch%7d%7d", "", "https://h/linux-x86_64"},
      {"https://h/{{bundle_type}}/{{bundle_type}}", "", "https://h//"},
      {"https://h/{{unknown}}", "deb", "https://h/{{unknown}}"},
  };
  for (const Case& c : cases) EXPECT_EQ(endpoint_address(c.endpoint, "0.4.4", c.kind), c.address) << c.endpoint;
}

TEST(Manifest, OnlyAStrictlyGreaterVersionIsAnUpdate) {
  struct Case {
    const char* offered;
    bool update;
  };
  // The comparison is numeric per part, so 0.4.10 is newer than 0.4.4, and a pre-release ranks
  // below its release. A build tag on the same version still counts as newer, but 0.4.3+build.9
  // stays older.
  const Case cases[] = {
      {"0.4.4", false},        {"0.4.3", false},      {"0.3.9", false},          {"0.4.5", true},
      {"0.5.0", true},         {"1.0.0", true},       {"0.4.5-beta.1", true},    {"0.4.4-rc.1", false},
      {"0.4.4+build.7", true}, {"0.4.10", true},      {"0.10.0", true},          {"0.4.3+build.9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_update(version(c.offered), version("0.4.4")), c.update) << c.offered;
  // Build tags compare numerically: build.10 beats build.9, while a text comparison would rank
  // "10" below "9".
  EXPECT_FALSE(is_update(version("0.4.4+build.7"), version("0.4.4+build.8")));
  EXPECT_TRUE(is_update(version("0.4.4+build.10"), version("0.4.4+build.9")));
}

}  // namespace
}  // namespace quarnel::testing
