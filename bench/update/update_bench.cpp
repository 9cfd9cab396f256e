// One update download through the module, as the page calls it: check, then
// download (fetch + signature check, nothing installed), with the events
// delivered on the main loop. While it runs a 1 ms timer on the main loop
// measures the longest gap between its ticks (the stall a window would feel).
//
//   update_bench <manifest url> <pubkey base64> <trusted certificate>
// prints: download_ms <x>, max_stall_ms <x>, progress_events <n>, bytes <n>
//
//   update_bench --checks <n> <manifest url> <trusted certificate>
// runs n checks against the manifest and prints the resident memory before and
// after them: rss_before_mb <x>, rss_after_mb <x>, check_ms <x> (the slowest).

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <memory>
#include <optional>

#include "bridge/command_router.h"
#include "modules/updater_module.h"

namespace {

using namespace quarnel;
using nlohmann::json;

struct CountingChannel : PageChannel {
  std::size_t progress = 0;
  std::size_t bytes = 0;
  void send(std::uint32_t, const std::string& text) override {
    json event = json::parse(text);
    if (event["event"] == "Progress") {
      ++progress;
      bytes += event["data"]["chunkLength"].get<std::size_t>();
    }
  }
};

struct NoDesktop : Desktop {
  void open_dialog(OpenDialogRequest, std::function<void(std::vector<std::string>)> done) override { done({}); }
  void save_dialog(SaveDialogRequest, std::function<void(std::optional<std::string>)> done) override { done({}); }
  void message_dialog(MessageRequest, std::function<void(bool)> done) override { done(true); }
  Status open_address(const std::string&) override { return success(); }
  void restart() override {}
  void exit(int) override {}
};

struct Stalls {
  gint64 last = 0;
  gint64 longest = 0;
};

gboolean tick(gpointer data) {
  auto* stalls = static_cast<Stalls*>(data);
  gint64 now = g_get_monotonic_time();
  stalls->longest = std::max(stalls->longest, now - stalls->last);
  stalls->last = now;
  return G_SOURCE_CONTINUE;
}

CommandReply run(CommandRouter& router, const std::string& name, json args) {
  auto answer = std::make_shared<std::optional<CommandReply>>();
  router.route(CommandCall{name, std::move(args), json::object(), "bench", {}}, CallSource{"main", "main", OriginKind::local},
               [answer](CommandReply reply) { *answer = std::move(reply); });
  while (!*answer) g_main_context_iteration(nullptr, TRUE);
  return **answer;
}

// Resident memory now, from /proc/self/statm.
double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int run_checks(CommandRouter& router, int count) {
  double before = resident_mb();
  gint64 slowest = 0;
  for (int i = 0; i < count; ++i) {
    gint64 start = g_get_monotonic_time();
    run(router, "plugin:updater|check", json::object());
    slowest = std::max(slowest, g_get_monotonic_time() - start);
  }
  std::printf("rss_before_mb %.1f\nrss_after_mb %.1f\ncheck_ms %.1f\n", before, resident_mb(), slowest / 1000.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--checks") {
    NoDesktop desktop;
    AppIdentity app{"Quarnel", "0.4.4", "com.quarnelwire.app"};
    CommandRouter router(build_permission_grants(), ScopeFolders{"/nonexistent", "/nonexistent"}, app, desktop, "bench");
    UpdaterSetup& setup = updater_setup(app);
    setup.settings.endpoints = {argv[3]};
    setup.settings.trusted_certificate = argv[4];
    return run_checks(router, std::atoi(argv[2]));
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: update_bench <manifest url> <pubkey base64> <certificate>\n");
    return 2;
  }
  NoDesktop desktop;
  AppIdentity app{"Quarnel", "0.4.4", "com.quarnelwire.app"};
  CommandRouter router(build_permission_grants(), ScopeFolders{"/nonexistent", "/nonexistent"}, app, desktop, "bench");
  CountingChannel channel;
  router.set_page_channel(&channel);
  UpdaterSetup& setup = updater_setup(app);
  setup.settings.endpoints = {argv[1]};
  setup.settings.pubkey = argv[2];
  setup.settings.trusted_certificate = argv[3];

  CommandReply checked = run(router, "plugin:updater|check", json::object());
  if (!checked.ok || checked.text == "null") {
    std::fprintf(stderr, "check: %s\n", checked.text.c_str());
    return 1;
  }
  auto rid = json::parse(checked.text)["rid"].get<std::uint32_t>();

  Stalls stalls;
  stalls.last = g_get_monotonic_time();
  guint ticker = g_timeout_add(1, tick, &stalls);
  gint64 start = g_get_monotonic_time();
  CommandReply downloaded = run(router, "plugin:updater|download", json{{"rid", rid}, {"onEvent", 1}});
  gint64 end = g_get_monotonic_time();
  g_source_remove(ticker);
  if (!downloaded.ok) {
    std::fprintf(stderr, "download: %s\n", downloaded.text.c_str());
    return 1;
  }
  // The same loop for as long again with nothing downloading: what the busy
  // machine alone costs.
  Stalls idle;
  idle.last = g_get_monotonic_time();
  ticker = g_timeout_add(1, tick, &idle);
  gint64 idle_end = g_get_monotonic_time() + (end - start);
  while (g_get_monotonic_time() < idle_end) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(ticker);
  std::printf("download_ms %.1f\nmax_stall_ms %.2f\nidle_stall_ms %.2f\nprogress_events %zu\nbytes %zu\n",
              (end - start) / 1000.0, stalls.longest / 1000.0, idle.longest / 1000.0, channel.progress, channel.bytes);
  return 0;
}
