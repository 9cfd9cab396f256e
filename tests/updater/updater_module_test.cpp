// The updater module as the page calls it, against a local HTTPS server with
// packages signed by minisign: the check, the download events, the signature
// check, the Linux install kinds and one install at a time.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "modules/updater_module.h"
#include "test_support.h"
#include "update_fixture.h"
#include "updater/install_kind.h"
#include "updater/manifest.h"
#include "updater/minisign.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Records each event sent to the page, together with its channel id; json::parse throws on text
// that is not JSON.
struct RecordingChannel : PageChannel {
  std::vector<std::pair<std::uint32_t, json>> events;
  void send(std::uint32_t channel, const std::string& text) override { events.emplace_back(channel, json::parse(text)); }
};

// Each test checks that these bytes survive a failed install.
const std::string kOldProgram = "\x7F" "ELF old program";
// The onEvent id passed in download calls; progress events come back on it.
constexpr std::uint32_t kChannel = 77;

class UpdaterModuleTest : public SignedWorldTest {
 protected:
  // Each test gets a new folder, a program with mode 0751 so kept permissions can be seen, and a
  // tmp folder for installs. The setup is copied before it is changed, and the destructor restores
  // the copy so no test's settings reach the next test. An empty package kind makes linux-x86_64
  // the only package key.
  UpdaterModuleTest() : harness(temp.path()) {
    harness.router->set_page_channel(&channel);
    fs::create_directories(temp.path() / "bin");
    program = temp.write("bin/quarnel", kOldProgram);
    fs::permissions(program, fs::perms(0751));
    fs::create_directories(temp.path() / "tmp");
    UpdaterSetup& setup = updater_setup(AppIdentity{"Quarnel", "0.4.4", "com.quarnelwire.app"});
    saved = setup;
    setup.settings.endpoints = {world->url("/update.json")};
    setup.settings.pubkey = key->public_base64;
    setup.settings.trusted_certificate = world->certificate;
    setup.settings.package_kind = "";
    setup.target = {program, (temp.path() / "tmp").string(), "Quarnel"};
  }
  ~UpdaterModuleTest() override { updater_setup({}) = saved; }

  // With an empty identity this returns the same setup the module reads, so changes made through
  // it apply to the following calls.
  UpdaterSetup& setup() { return updater_setup({}); }

  // Starts a call; `pump` runs the main loop until it has answered.
  std::shared_ptr<std::optional<CommandReply>> start(const std::string& name, json args = json::object()) {
    // Shared with the reply callback; it stays empty until the reply arrives.
    auto answer = std::make_shared<std::optional<CommandReply>>();
    harness.router->route(CommandCall{name, std::move(args), json::object(), kTestKey, {}}, CallSource{"main", "main", OriginKind::local},
                          [answer](CommandReply reply) { *answer = std::move(reply); });
    return answer;
  }
  CommandReply pump(const std::shared_ptr<std::optional<CommandReply>>& answer) {
    // A call that never answers fails here instead of holding the suite.
    bool gave_up = false;
    // The unary + turns the captureless lambda into the plain function pointer that GSourceFunc
    // needs.
    guint guard = g_timeout_add_seconds(60, +[](gpointer flag) -> gboolean {
      *static_cast<bool*>(flag) = true;
      return G_SOURCE_REMOVE;
    }, &gave_up);
    while (!*answer && !gave_up) g_main_context_iteration(nullptr, TRUE);
    // A guard that fired has already removed itself by returning G_SOURCE_REMOVE, so it is removed
    // here only if it did not fire.
    if (!gave_up) g_source_remove(guard);
    // Events posted before the answer have run; let any stragglers in too.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    // After the 60-second guard a missing reply becomes the failure "<no answer>".
    return answer->value_or(CommandReply::failure("<no answer>"));
  }
  CommandReply call(const std::string& name, json args = json::object()) { return pump(start(name, std::move(args))); }

  // A manifest offering `version` with one package for "linux-x86_64".
  void offer(const std::string& version, const std::string& package_file, const std::string& signature,
             json package_route = json::object()) {
    // set_routes replaces every route, so each offer drops the earlier ones. The package route
    // keeps the options passed in and gains the file to serve.
    json manifest = {{"version", version},
                     {"notes", "Notes"},
                     {"pub_date", "2026-12-01T10:00:00Z"},
                     {"platforms", {{"linux-x86_64", {{"url", world->url("/pkg")}, {"signature", signature}}}}}};
    package_route["file"] = package_file;
    world->set_routes({{"/update.json", {{"text", manifest.dump()}, {"type", "application/json"}}},
                       {"/pkg", package_route}});
  }
  // A signed package with `bytes`, offered as 0.5.0; the rid of the check.
  std::uint32_t found(const std::string& bytes, json package_route = json::object(), const MinisignKey* signer = nullptr) {
    // The counter is static because the world folder is shared by the whole suite, so file names
    // must differ across tests.
    std::string file = world->write("pkg-" + std::to_string(++packages), bytes);
    offer("0.5.0", file, world->sign(signer ? *signer : *key, file), std::move(package_route));
    CommandReply checked = call("plugin:updater|check");
    EXPECT_TRUE(checked.ok) << checked.text;
    // Returns 0 when the check failed, after the failure has been recorded.
    return checked.ok ? json::parse(checked.text)["rid"].get<std::uint32_t>() : 0;
  }
  CommandReply install(std::uint32_t rid) {
    return call("plugin:updater|download_and_install", json{{"rid", rid}, {"onEvent", kChannel}});
  }
  std::vector<std::string> event_names() const {
    std::vector<std::string> names;
    // The event name is converted to a string on push_back.
    for (const auto& [id, event] : channel.events) names.push_back(event["event"]);
    return names;
  }

  static inline int packages = 0;
  // temp is declared before harness, and members are built in declaration order, so
  // harness(temp.path()) gets a folder that already exists.
  TempDir temp;
  Harness harness;
  RecordingChannel channel;
  std::string program;
  UpdaterSetup saved;
};

TEST_F(UpdaterModuleTest, CheckAnswersByTheManifestEndpoint) {
  const json platforms = {{"linux-x86_64", {{"url", "https://127.0.0.1/p"}, {"signature", "s"}}}};
  auto manifest = [&](const char* version) { return json{{"version", version}, {"platforms", platforms}}.dump(); };
  struct Case {
    const char* name;
    json route;
    std::string answer;  // "null", "update", or the failure text
  };
  // A 204 answers no update without reading a body. An equal or older version, or a pre-release of
  // this version, answers null too. Any other non-success status gives the fallback text, even
  // with a valid body. Reading errors keep their own text. The package is chosen before the
  // version is compared, so an older release with no entry for linux-x86_64 still fails.
  const Case cases[] = {
      {"204 is no update, body unread", {{"status", 204}}, "null"},
      {"equal version", {{"text", manifest("0.4.4")}}, "null"},
      {"older version", {{"text", manifest("0.3.0")}}, "null"},
      {"pre-release of this version", {{"text", manifest("0.4.4-rc.2")}}, "null"},
      {"pre-release of a newer version", {{"text", manifest("0.4.5-beta.1")}}, "update"},
      {"newer, answered slowly", {{"text", manifest("0.5.0")}, {"delayMs", 300}}, "update"},
      {"404", {{"status", 404}, {"text", manifest("9.0.0")}}, updater::kNoValidReleaseText},
      {"500", {{"status", 500}}, updater::kNoValidReleaseText},
      {"304", {{"status", 304}}, updater::kNoValidReleaseText},
      {"300 with nowhere to go", {{"status", 300}, {"text", manifest("9.0.0")}}, updater::kNoValidReleaseText},
      {"not JSON", {{"text", "<html>"}}, "the release JSON could not be read: "},
      {"no version", {{"text", R"({"platforms":{}})"}}, "missing field `version`"},
      {"version not a text", {{"text", R"({"version":1})"}}, "invalid type: integer `1`, expected a string for `version`"},
      {"no entry for this computer, even when older",
       {{"text", json{{"version", "0.1.0"}, {"platforms", {{"windows-x86_64", platforms["linux-x86_64"]}}}}.dump()}},
       "None of the fallback platforms `[\"linux-x86_64\"]` were found in the response `platforms` object"},
  };
  for (const Case& c : cases) {
    world->set_routes({{"/update.json", c.route}});
    CommandReply reply = call("plugin:updater|check");
    if (c.answer == "update") {
      ASSERT_TRUE(reply.ok) << c.name << ": " << reply.text;
      json answer = json::parse(reply.text);
      EXPECT_EQ(answer["currentVersion"], "0.4.4") << c.name;
      EXPECT_TRUE(answer["rid"].is_number_unsigned()) << c.name;
      // rawJson holds the manifest exactly as served.
      EXPECT_EQ(answer["rawJson"], json::parse(c.route["text"].get<std::string>())) << c.name;
    } else if (c.answer == "null") {
      EXPECT_EQ(reply, ok("null")) << c.name;
    } else {
      EXPECT_FALSE(reply.ok) << c.name;
      // The failure text only has to begin with the expected one.
      EXPECT_EQ(reply.text.rfind(c.answer, 0), 0u) << c.name << " gave " << reply.text;
    }
  }
}

TEST_F(UpdaterModuleTest, CheckOptionsTheModuleTakes) {
  const json entry = {{"url", "https://127.0.0.1/p"}, {"signature", "s"}};
  auto route = [&](const char* version, json extra = json::object()) {
    extra["text"] = json{{"version", version}, {"platforms", {{"linux-x86_64", entry}, {"windows-x86_64", entry}}}}.dump();
    return extra;
  };
  // The server answers this route only when the request carries the header x-token: abc.
  const json guarded = route("0.5.0", {{"requireHeader", {"x-token", "abc"}}});
  struct Case {
    const char* name;
    json route;
    json options;
    std::string answer;  // "null", "update", or the start of the failure text
  };
  // target replaces the package keys with the one given. allowDowngrades turns an older version
  // into an update, but an equal one still answers null. Headers work as pairs or as a map. A
  // timeout of 500 against a 3000 ms delay must fail with the client's own text, marked "!". A
  // timeout that is not a u32 fails while the arguments are read.
  const Case cases[] = {
      {"an explicit package key", route("0.5.0"), {{"target", "windows-x86_64"}}, "update"},
      {"an explicit key that is missing", route("0.5.0"), {{"target", "linux-aarch64"}},
       "None of the fallback platforms `[\"linux-aarch64\"]` were found"},
      {"downgrades allowed: an older version", route("0.3.0"), {{"allowDowngrades", true}}, "update"},
      {"downgrades allowed: the same version", route("0.4.4"), {{"allowDowngrades", true}}, "null"},
      {"headers as pairs", guarded, {{"headers", json::array({json::array({"x-token", "abc"})})}}, "update"},
      {"headers as a map", guarded, {{"headers", json::object({{"x-token", "abc"}})}}, "update"},
      {"without the header the server refuses", guarded, json::object(), updater::kNoValidReleaseText},
      {"a time-out shorter than the answer", route("0.5.0", {{"delayMs", 3000}}), {{"timeout", 500}}, "!"},
      {"a time-out of the wrong type", route("0.5.0"), {{"timeout", "soon"}},
       "invalid args `timeout` for command `check`: invalid type: string \"soon\", expected u32"},
  };
  for (const Case& c : cases) {
    world->set_routes({{"/update.json", c.route}});
    CommandReply reply = call("plugin:updater|check", c.options);
    if (c.answer == "update") {
      EXPECT_TRUE(reply.ok && reply.text != "null") << c.name << ": " << reply.text;
    } else if (c.answer == "null") {
      EXPECT_EQ(reply, ok("null")) << c.name;
    } else if (c.answer == "!") {
      EXPECT_FALSE(reply.ok) << c.name;
      EXPECT_NE(reply.text, updater::kNoValidReleaseText) << c.name << ": the client's own text";
    } else {
      EXPECT_FALSE(reply.ok) << c.name;
      EXPECT_EQ(reply.text.rfind(c.answer, 0), 0u) << c.name << " gave " << reply.text;
    }
  }
}

// A manifest is read up to 1 MiB: one that announces more is not read, and one
// that sends more without saying so is cut off there.
TEST_F(UpdaterModuleTest, TheManifestIsReadUpToOneMebibyte) {
  const std::string too_large = "the release JSON is larger than the 1 MiB an update may take";
  const std::string head = json{{"version", "0.5.0"}, {"url", world->url("/p")}, {"signature", "s"}}.dump();
  // Pads the JSON with spaces to an exact size; trailing whitespace keeps it valid, so only the
  // size differs. The size must not be below head's length.
  auto padded = [&](std::size_t size) { return head + std::string(size - head.size(), ' '); };
  struct Case {
    const char* name;
    std::string body;
    json route;
    std::string answer;  // "update" or the failure text
  };
  // 1 << 20 is 1048576 bytes, which passes; one byte more fails whether Content-Length announces
  // it or the body streams with no length. The announce case sends a Content-Length larger than
  // the small body, and the check refuses it.
  const Case cases[] = {
      {"exactly 1 MiB", padded(1 << 20), json::object(), "update"},
      {"exactly 1 MiB, no length", padded(1 << 20), {{"noLength", true}}, "update"},
      {"one byte more", padded((1 << 20) + 1), json::object(), too_large},
      {"one byte more, no length", padded((1 << 20) + 1), {{"noLength", true}}, too_large},
      {"100 MB", padded(100 << 20), json::object(), too_large},
      {"100 MB, no length", padded(100 << 20), {{"noLength", true}}, too_large},
      {"a small body that announces more", head, {{"announce", (1 << 20) + 1}}, too_large},
  };
  for (const Case& c : cases) {
    json route = c.route;
    // The same file name is rewritten for every case.
    route["file"] = world->write("manifest.json", c.body);
    world->set_routes({{"/update.json", route}});
    CommandReply reply = call("plugin:updater|check");
    if (c.answer == "update") {
      EXPECT_TRUE(reply.ok && reply.text != "null") << c.name << ": " << reply.text.substr(0, 200);
    } else {
      EXPECT_EQ(reply, err(c.answer)) << c.name;
    }
  }
}

TEST_F(UpdaterModuleTest, CheckDescribesTheUpdateAndFailsWithTheClientsText) {
  std::string file = world->write("described", "x");
  // The signature "sig" is never checked here: a check reads only the manifest.
  offer("0.5.0", file, "sig");
  // A certificate we do not trust is a TLS failure. (A server of its own: TLS
  // sessions that were trusted before may be resumed within one process.)
  UpdateWorld fresh;
  fresh.set_routes({{"/update.json", {{"text", R"({"version":"0.5.0","url":"https://h/p","signature":"s"})"}}}});
  setup().settings.endpoints = {fresh.url("/update.json")};
  // With no trusted certificate the self-signed one is refused, and the text is the TLS error
  // rather than the fallback.
  setup().settings.trusted_certificate.clear();
  CommandReply untrusted = call("plugin:updater|check");
  EXPECT_FALSE(untrusted.ok);
  EXPECT_NE(untrusted.text, updater::kNoValidReleaseText);
  setup().settings.trusted_certificate = fresh.certificate;
  EXPECT_TRUE(call("plugin:updater|check").ok) << "its own certificate is trusted";
  setup().settings.trusted_certificate = world->certificate;
  setup().settings.endpoints = {world->url("/update.json")};
  CommandReply reply = call("plugin:updater|check");
  ASSERT_TRUE(reply.ok) << reply.text;
  json answer = json::parse(reply.text);
  // date comes from pub_date and body from notes.
  EXPECT_EQ(answer["version"], "0.5.0");
  EXPECT_EQ(answer["date"], "2026-12-01T10:00:00Z");
  EXPECT_EQ(answer["body"], "Notes");

  // Nothing listens there: the HTTP client's own text, not the fallback one.
  setup().settings.endpoints = {"https://127.0.0.1:1/update.json"};
  CommandReply refused = call("plugin:updater|check");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.text, updater::kNoValidReleaseText);
  EXPECT_FALSE(refused.text.empty());
  setup().settings.endpoints = {"http://127.0.0.1:1/update.json"};
  // A plain http endpoint is refused before any request, and the text names the address.
  EXPECT_EQ(call("plugin:updater|check"), err("update addresses must use https: http://127.0.0.1:1/update.json"));
  // Nor may a redirect leave https; one that stays on it is followed.
  setup().settings.endpoints = {world->url("/moved")};
  // A redirect to http is refused with the same text, naming the redirect's target.
  world->set_routes({{"/moved", {{"status", 302}, {"location", "http://127.0.0.1:1/update.json"}}}});
  EXPECT_EQ(call("plugin:updater|check"), err("update addresses must use https: http://127.0.0.1:1/update.json"));
  world->set_routes({{"/moved", {{"status", 302}, {"location", world->url("/update.json")}}},
                     {"/update.json", {{"status", 204}}}});
  // A redirect that stays on https is followed, and the 204 at its end answers null.
  EXPECT_EQ(call("plugin:updater|check"), ok("null"));
  // The test certificate names 127.0.0.1 only: under another name it is not trusted.
  const std::string by_name = "https://localhost:" + std::to_string(world->port) + "/update.json";
  for (const std::string& endpoint : {by_name, world->url("/elsewhere")}) {
    world->set_routes({{"/elsewhere", {{"status", 302}, {"location", by_name}}}, {"/update.json", {{"status", 204}}}});
    setup().settings.endpoints = {endpoint};
    CommandReply other_name = call("plugin:updater|check");
    EXPECT_FALSE(other_name.ok) << endpoint << " gave " << other_name.text;
    EXPECT_NE(other_name.text, updater::kNoValidReleaseText) << endpoint;
  }
}

TEST_F(UpdaterModuleTest, DownloadSendsItsEventsThenReplacesTheExecutable) {
  // 4 + 600 * 1024 = 614404 bytes.
  const std::string next = "\x7F" "ELF" + std::string(600 * 1024, 'n');
  std::uint32_t rid = found(next);
  EXPECT_EQ(install(rid), ok("null"));
  EXPECT_EQ(read_text(program), next);
  // Mode 0751, set in the fixture's constructor, survives the replacement.
  EXPECT_EQ(fs::status(program).permissions(), fs::perms(0751)) << "permissions are kept";

  ASSERT_GE(channel.events.size(), 3u);
  // Started carries the Content-Length and Finished carries no data; every event between them is
  // Progress on kChannel, and their chunk lengths add up to the size.
  EXPECT_EQ(channel.events.front().second, (json{{"event", "Started"}, {"data", {{"contentLength", next.size()}}}}));
  EXPECT_EQ(channel.events.back().second, (json{{"event", "Finished"}}));
  std::size_t received = 0;
  for (std::size_t i = 1; i + 1 < channel.events.size(); ++i) {
    EXPECT_EQ(channel.events[i].first, kChannel);
    EXPECT_EQ(channel.events[i].second["event"], "Progress");
    received += channel.events[i].second["data"]["chunkLength"].get<std::size_t>();
  }
  EXPECT_EQ(received, next.size());
  // 614404 / 65536 = 9, plus 3 gives at most 12 events, about one Progress per 64 KiB plus Started
  // and Finished.
  EXPECT_LE(channel.events.size(), next.size() / (64 * 1024) + 3) << "not an event per network packet";
}

TEST_F(UpdaterModuleTest, ALengthlessDownloadStartsWithNull) {
  std::uint32_t rid = found("\x7F" "ELF no length", {{"noLength", true}});
  EXPECT_EQ(install(rid), ok("null"));
  EXPECT_EQ(event_names(), (std::vector<std::string>{"Started", "Progress", "Finished"}));
  // With no length the server gives none, so contentLength is JSON null; this small body makes
  // exactly one Progress event.
  EXPECT_EQ(channel.events.front().second["data"]["contentLength"], nullptr);
}

TEST_F(UpdaterModuleTest, BadPackagesInstallNothing) {
  // 4 + 300000 bytes, large enough to arrive in several chunks.
  const std::string good = "\x7F" "ELF" + std::string(300000, 'g');
  std::string good_file = world->write("good", good);
  std::string signature = world->sign(*key, good_file);
  std::string tampered = good;
  tampered[1000] ^= 1;
  struct Case {
    const char* name;
    std::string bytes;
    json route;
    std::string sig;
    std::string text;  // exact, or a prefix when it ends in "*"
  };
  // The cases are failed verifications, HTTP statuses whose text carries the code and the reason
  // phrase (the server's own reason when it gives one), a connection closed partway (any text but
  // a failed verification), and bytes correctly signed that are no package kind.
  const Case cases[] = {
      {"one byte changed", tampered, json::object(), signature, updater::kVerificationFailedText},
      {"truncated", good.substr(0, good.size() - 1), json::object(), signature, updater::kVerificationFailedText},
      {"signed with another key", good, json::object(), world->sign(*other, good_file), updater::kDifferentKeyText},
      {"signature not decodable", good, json::object(), "@@@", updater::undecodable_signature_text()},
      {"404", good, {{"status", 404}}, signature, "Download request failed with status: 404 Not Found"},
      {"500 with its own reason", good, {{"status", 500}, {"reason", "Broken Mirror"}}, signature,
       "Download request failed with status: 500 Broken Mirror"},
      {"304", good, {{"status", 304}}, signature, "Download request failed with status: 304 Not Modified"},
      {"closed mid-download", good, {{"closeAfter", 100000}}, signature, "*"},
      {"not a package kind", "plain text", json::object(), "", updater::kInvalidFormatText},
  };
  for (const Case& c : cases) {
    std::string file = world->write("bad-" + std::to_string(++packages), c.bytes);
    // An empty sig means this case's own file is signed, so in the last case only the format is
    // wrong.
    std::string sig = c.sig.empty() ? world->sign(*key, file) : c.sig;
    offer("0.5.0", file, sig, c.route);
    CommandReply checked = call("plugin:updater|check");
    ASSERT_TRUE(checked.ok) << c.name;
    // Cleared so only this install's events are counted.
    channel.events.clear();
    CommandReply reply = install(json::parse(checked.text)["rid"]);
    EXPECT_FALSE(reply.ok) << c.name;
    auto names = event_names();
    // "Finished" comes once the package is verified, before it is installed.
    const bool verified = c.text == updater::kInvalidFormatText;
    EXPECT_EQ(std::count(names.begin(), names.end(), "Finished"), verified ? 1 : 0) << c.name;
    // A trailing "*" marks a prefix; here it is empty, so any text passes except a failed
    // verification.
    if (c.text.back() == '*') {
      EXPECT_EQ(reply.text.rfind(c.text.substr(0, c.text.size() - 1), 0), 0u) << c.name << " gave " << reply.text;
      EXPECT_NE(reply.text, updater::kVerificationFailedText) << c.name;
    } else {
      EXPECT_EQ(reply.text, c.text) << c.name;
    }
    EXPECT_EQ(read_text(program), kOldProgram) << c.name;
  }
  // Failed installs leave nothing in the install folder.
  EXPECT_TRUE(fs::is_empty(temp.path() / "tmp"));
}

TEST_F(UpdaterModuleTest, InstallKindsByTheDownloadedBytes) {
  const std::string elf = "\x7F" "ELF zipped program";
  // An ar archive whose first member header names debian-binary, followed by its 4-byte content.
  const std::string deb = "!<arch>\ndebian-binary   1700000000  0     0     100644  4         `\n2.0\n";
  std::string readme = world->write("README.txt", "read me");
  std::string elf_file = world->write("quarnel", elf);
  std::string zip_with = world->dir / "with.zip";
  std::string zip_without = world->dir / "without.zip";
  // with.zip holds README.txt and then the program; without.zip holds README.txt only.
  run_program({"python3", "-c",
               "import sys, zipfile\n"
               "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
               "    z.write(sys.argv[3], 'README.txt'); z.write(sys.argv[4], 'quarnel')\n"
               "with zipfile.ZipFile(sys.argv[2], 'w') as z:\n"
               "    z.write(sys.argv[3], 'README.txt')\n",
               zip_with, zip_without, readme, elf_file});

  EXPECT_EQ(install(found(read_text(zip_with))), ok("null"));
  EXPECT_EQ(read_text(program), elf) << "the first entry that is a program";
  // Restores the old bytes so the next case starts from them.
  write_text(program, kOldProgram);
  // A zip with no program in it fails and installs nothing.
  EXPECT_EQ(install(found(read_text(zip_without))), err(updater::kNotInArchiveText));
  EXPECT_EQ(read_text(program), kOldProgram);

  // A Debian package goes to the software installer, and the program ends.
  EXPECT_EQ(harness.desktop.exit_status, std::nullopt);
  // Started without pump, because no reply ever comes; the loop runs until the harness records an
  // exit status.
  auto pending = start("plugin:updater|download_and_install", json{{"rid", found(deb)}, {"onEvent", kChannel}});
  while (!harness.desktop.exit_status) g_main_context_iteration(nullptr, TRUE);
  EXPECT_EQ(harness.desktop.exit_status, 0);
  EXPECT_FALSE(*pending) << "the call does not answer: the process ends";
  ASSERT_EQ(harness.desktop.opened_addresses.size(), 1u);
  std::vector<fs::path> folders(fs::directory_iterator(temp.path() / "tmp"), fs::directory_iterator());
  ASSERT_EQ(folders.size(), 1u);
  std::string name = folders[0].filename().string();
  EXPECT_EQ(name.rfind("Quarnel-0.5.0-updater-", 0), 0u) << name;
  EXPECT_EQ(name.size(), std::string("Quarnel-0.5.0-updater-").size() + 6);
  fs::path written = folders[0] / "Quarnel-0.5.0-installer.deb";
  EXPECT_EQ(read_text(written.string()), deb);
  EXPECT_EQ(harness.desktop.opened_addresses[0], "file://" + written.string());
  EXPECT_EQ(read_text(program), kOldProgram);
}

TEST_F(UpdaterModuleTest, OneInstallAtATime) {
  // The 400 ms delay keeps the first install running while the second is made.
  std::uint32_t rid = found("\x7F" "ELF first", {{"delayMs", 400}});
  auto first = start("plugin:updater|download_and_install", json{{"rid", rid}, {"onEvent", kChannel}});
  // install pumps the loop only until the second call answers; it is refused while the first still
  // holds the lock.
  CommandReply second = install(rid);
  EXPECT_EQ(second, err(kInstallRunningText));
  EXPECT_EQ(pump(first), ok("null"));
  EXPECT_EQ(read_text(program), "\x7F" "ELF first");
  // Once it has ended the next one may start, also after a failure.
  std::uint32_t broken = found("\x7F" "ELF second", {{"status", 404}});
  EXPECT_FALSE(install(broken).ok);
  EXPECT_EQ(install(found("\x7F" "ELF third")), ok("null"));
}

// A server that stops sending, or never answers, ends the call with a text
// once the stall limit has passed, and the next install may start.
TEST_F(UpdaterModuleTest, AStalledRequestEndsAndFreesTheInstallLock) {
  // A stall limit of 1 second keeps each case short.
  setup().settings.limits.stall = std::chrono::seconds(1);
  const std::string stalled = updater::stalled_text(std::chrono::seconds(1));
  // The text names the limit as a count of seconds.
  EXPECT_EQ(stalled, "the server sent no data for 1 seconds; the request was given up");
  const std::string next = "\x7F" "ELF" + std::string(300000, 'n');
  struct Case {
    const char* name;
    json route;
  };
  // stallAfter stops sending after that many bytes, with or without a length; stallAfter 0 sends
  // the head only; silent never answers at all.
  const Case cases[] = {
      {"stops after some bytes", {{"stallAfter", 100000}}},
      {"stops after some bytes, no length", {{"stallAfter", 100000}, {"noLength", true}}},
      {"sends the head only", {{"stallAfter", 0}}},
      {"never answers", {{"silent", true}}},
  };
  for (const Case& c : cases) {
    std::uint32_t rid = found(next, c.route);
    EXPECT_EQ(install(rid), err(stalled)) << c.name;
    EXPECT_EQ(read_text(program), kOldProgram) << c.name;
  }
  // Closed mid-download: an end too.
  EXPECT_FALSE(install(found(next, {{"closeAfter", 1000}})).ok);
  // A whole install after all these failures shows each one released the lock.
  EXPECT_EQ(install(found(next)), ok("null")) << "the lock was freed";
  EXPECT_EQ(read_text(program), next);

  // A check is held to the same stall limit.
  world->set_routes({{"/update.json", {{"silent", true}}}});
  EXPECT_EQ(call("plugin:updater|check"), err(stalled));
}

TEST_F(UpdaterModuleTest, APackageLargerThanTheLimitIsRefused) {
  setup().settings.limits.package_bytes = 300000;
  // 4 + 299996 = 300000 bytes, exactly the limit.
  const std::string at_limit = "\x7F" "ELF" + std::string(300000 - 4, 'p');
  const std::string announced = "the update package the server announces is larger than the 300000 bytes an update may take";
  const std::string received = "the update package is larger than the 300000 bytes an update may take";
  struct Case {
    const char* name;
    std::string bytes;
    json route;
    std::string text;  // empty: installed
  };
  // Over the limit with a Content-Length, the announcement alone is refused; with no length, the
  // download stops once the bytes received pass the limit. A small body announcing 300001 is
  // refused on the announcement.
  const Case cases[] = {
      {"at the limit", at_limit, json::object(), ""},
      {"at the limit, no length", at_limit, {{"noLength", true}}, ""},
      {"one byte more", at_limit + "p", json::object(), announced},
      {"one byte more, no length", at_limit + "p", {{"noLength", true}}, received},
      {"a small package that announces more", "\x7F" "ELF small", {{"announce", 300001}}, announced},
  };
  for (const Case& c : cases) {
    // Successful cases overwrite the program, so each case starts again from the old bytes.
    write_text(program, kOldProgram);
    channel.events.clear();
    CommandReply reply = install(found(c.bytes, c.route));
    if (c.text.empty()) {
      EXPECT_EQ(reply, ok("null")) << c.name;
      EXPECT_EQ(read_text(program), c.bytes) << c.name;
    } else {
      EXPECT_EQ(reply, err(c.text)) << c.name;
      EXPECT_EQ(read_text(program), kOldProgram) << c.name;
    }
  }
  // The defaults are 512 << 20 = 536870912 bytes and a 60-second stall limit.
  EXPECT_EQ(updater::UpdateLimits{}.package_bytes, std::uint64_t{512} << 20);
  EXPECT_EQ(updater::UpdateLimits{}.stall, std::chrono::seconds(60));
}

// Without a key nothing could be verified: the package is not even fetched.
TEST_F(UpdaterModuleTest, WithoutAnUpdateKeyNothingIsDownloaded) {
  // The check runs while the key is still set, so a handle exists.
  std::uint32_t rid = found("\x7F" "ELF unverifiable");
  // Were it fetched, the missing route would answer 404.
  world->set_routes({{"/update.json", {{"status", 204}}}});
  // Both an empty key and a key of whitespace only count as no key, and no event is sent.
  for (const char* none : {"", " \n"}) {
    setup().settings.pubkey = none;
    channel.events.clear();
    EXPECT_EQ(install(rid), err(updater::kNoUpdateKeyText));
    EXPECT_TRUE(channel.events.empty());
  }
  EXPECT_EQ(read_text(program), kOldProgram);
}

// What a check keeps: only the latest found update, without its manifest.
TEST_F(UpdaterModuleTest, ANewerCheckReplacesTheEarlierUpdate) {
  // Each check keeps only its own update, so the first rid is invalid once the second check has
  // run.
  std::uint32_t first = found("\x7F" "ELF first");
  std::uint32_t second = found("\x7F" "ELF second");
  EXPECT_EQ(install(first), err("resource id " + std::to_string(first) + " is invalid"));
  EXPECT_EQ(install(second), ok("null"));
  EXPECT_EQ(read_text(program), "\x7F" "ELF second");
}

TEST_F(UpdaterModuleTest, DownloadThenInstallAndReleasingTheHandle) {
  std::uint32_t rid = found("\x7F" "ELF two steps");
  // install on its own needs a finished download first.
  EXPECT_EQ(call("plugin:updater|install", json{{"rid", rid}}), err("the update has not been downloaded"));
  // download alone verifies and sends events up to Finished, but leaves the program as it was.
  EXPECT_EQ(call("plugin:updater|download", json{{"rid", rid}, {"onEvent", kChannel}}), ok("null"));
  EXPECT_EQ(read_text(program), kOldProgram) << "a download alone installs nothing";
  EXPECT_EQ(event_names().back(), "Finished");
  EXPECT_EQ(call("plugin:updater|install", json{{"rid", rid}}), ok("null"));
  EXPECT_EQ(read_text(program), "\x7F" "ELF two steps");
  // Closing frees the rid: a second close and any later install name it as invalid.
  EXPECT_EQ(call("plugin:resources|close", json{{"rid", rid}}), ok("null"));
  const std::string gone = "resource id " + std::to_string(rid) + " is invalid";
  EXPECT_EQ(call("plugin:resources|close", json{{"rid", rid}}), err(gone));
  EXPECT_EQ(install(rid), err(gone));
  // A missing rid fails while the arguments are read, before any download.
  EXPECT_EQ(call("plugin:updater|download_and_install", json::object()),
            err("invalid args `rid` for command `download_and_install`: command download_and_install missing required "
                "key rid"));
}

}  // namespace
}  // namespace quarnel::testing
