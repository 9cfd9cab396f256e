#pragma once
// What the updater tests share: keys made by Debian's minisign, a self-signed
// certificate for 127.0.0.1 made by openssl, and a local HTTPS server
// (tests/support/update_server.mjs) whose answers a test sets per path.

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace quarnel::testing {

// Runs a program to its end (no shell); fails the test on a non-zero status.
std::string run_program(const std::vector<std::string>& argv);

struct MinisignKey {
  std::string public_file;
  std::string secret_file;
  std::string public_base64;  // base64 of the public-key file, as the build setting holds it
};

class UpdateWorld {
 public:
  UpdateWorld();
  ~UpdateWorld();

  MinisignKey make_key(const std::string& name) const;
  // base64 of the .minisig file that `minisign -S` writes for `file`.
  std::string sign(const MinisignKey& key, const std::string& file, bool legacy = false) const;
  std::string write(const std::string& name, const std::string& bytes) const { return dir.write(name, bytes); }

  // Replaces every route of the server.
  void set_routes(const nlohmann::json& routes) const;
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port) + path; }

  TempDir dir;
  std::string certificate;
  std::string certificate_key;
  std::string routes_file;
  int port = 0;

 private:
  GPid server_ = 0;
};

// A suite with one world and two keys: the release key and another one.
class SignedWorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    world = new UpdateWorld();
    key = new MinisignKey(world->make_key("release"));
    other = new MinisignKey(world->make_key("other"));
  }
  static void TearDownTestSuite() {
    delete key;
    delete other;
    delete world;
  }
  static inline UpdateWorld* world = nullptr;
  static inline MinisignKey* key = nullptr;
  static inline MinisignKey* other = nullptr;
};

}  // namespace quarnel::testing
