/*
 * Builds the shared setting for the updater tests in one temporary folder: an openssl self-signed
 * certificate, minisign key pairs and signatures, and a routes file read by a node HTTPS server
 * started in the background. The server writes its port on its first output line; url builds
 * addresses from that port and set_routes rewrites the routes file. The destructor stops and reaps
 * the server. run_program is the blocking runner that every external tool goes through.
 */
#include "update_fixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/glib_ptr.h"
#include "updater/minisign.h"

namespace quarnel::testing {

namespace {

std::vector<char*> argv_of(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  // The pointers stay valid only while the strings in argv live. The const_cast suits the char**
  // that g_spawn takes, and the trailing nullptr ends the array.
  for (const std::string& arg : argv) out.push_back(const_cast<char*>(arg.c_str()));
  out.push_back(nullptr);
  return out;
}

std::string base64_of(const std::string& bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(text);
  g_free(text);
  return out;
}

}  // namespace

std::string run_program(const std::vector<std::string>& argv) {
  auto args = argv_of(argv);
  gchar* out = nullptr;
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  bool ran = g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err, &status,
                          &error);
  std::string text = out ? out : "";
  // Prefers the program's standard error and falls back to the spawn error's message.
  std::string problems = err ? err : (error ? error->message : "");
  g_free(out);
  g_free(err);
  if (error) g_error_free(error);
  // g_spawn_check_wait_status fails on a non-zero exit or on death by a signal.
  EXPECT_TRUE(ran && g_spawn_check_wait_status(status, nullptr)) << argv[0] << ": " << problems;
  return text;
}

UpdateWorld::UpdateWorld() {
  certificate = dir / "cert.pem";
  certificate_key = dir / "cert.key";
  run_program({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
               "-keyout", certificate_key, "-out", certificate, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
               "subjectAltName=IP:127.0.0.1"});
  routes_file = dir.write("routes.json", "{}");
  std::string script = std::string(QUARNEL_SOURCE_DIR) + "/tests/support/update_server.mjs";
  const std::vector<std::string> command = {"node", script, certificate, certificate_key, routes_file, "0"};
  auto args = argv_of(command);
  gint out_fd = -1;
  GError* error = nullptr;
  // G_SPAWN_DO_NOT_REAP_CHILD keeps the pid valid, so the destructor can kill the server and wait
  // for it.
  bool started = g_spawn_async_with_pipes(nullptr, args.data(), nullptr,
                                          static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                                          nullptr, nullptr, &server_, nullptr, &out_fd, nullptr, &error);
  if (!started) {
    ADD_FAILURE() << "the test server did not start: " << (error ? error->message : "");
    if (error) g_error_free(error);
    return;
  }
  FILE* out = fdopen(out_fd, "r");
  // If no "port N" line can be read, port stays 0 and the test is marked failed.
  if (!out || std::fscanf(out, "port %d", &port) != 1) ADD_FAILURE() << "the test server gave no port";
  if (out) std::fclose(out);
}

UpdateWorld::~UpdateWorld() {
  // server_ stays 0 when the server did not start, so there is nothing to stop.
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
    g_spawn_close_pid(server_);
  }
}

MinisignKey UpdateWorld::make_key(const std::string& name) const {
  MinisignKey key{dir / (name + ".pub"), dir / (name + ".key"), ""};
  // -W leaves the secret key without a password, so signing needs no input; -f overwrites any
  // existing key files.
  run_program({"minisign", "-G", "-f", "-W", "-p", key.public_file, "-s", key.secret_file});
  key.public_base64 = base64_of(read_text(key.public_file));
  return key;
}

std::string UpdateWorld::sign(const MinisignKey& key, const std::string& file, bool legacy) const {
  std::string signature = file + ".minisig";
  std::vector<std::string> argv = {"minisign", "-S", "-s", key.secret_file, "-m", file, "-x", signature};
  // -l asks minisign for a legacy signature; it goes after "-S".
  if (legacy) argv.insert(argv.begin() + 2, "-l");
  run_program(argv);
  return base64_of(read_text(signature));
}

void UpdateWorld::set_routes(const nlohmann::json& routes) const { write_text(routes_file, routes.dump()); }

}  // namespace quarnel::testing
