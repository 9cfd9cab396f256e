/*
 * Runs the updater commands. check looks for an update on a worker thread and stores what it finds
 * under a new resource id; download, install and download_and_install look that handle up and run
 * the network and install steps on a worker. Progress events and the final answer go back through
 * the main loop. The handles, the id counter, the installing flag and the kept reply live in one
 * static UpdaterState, which is read and changed only by command handlers and by work posted to
 * the main loop; workers get copies or shared pointers. A check must come before a download, and a
 * download before a separate install.
 */
#include "modules/updater_module.h"

#include <glib.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "calls/call_args.h"
#include "build_settings.h"
#include "host/gobject_ptr.h"
#include "platform/glib_ptr.h"
#include "platform/relaunch.h"

namespace quarnel {

namespace {

using nlohmann::json;
using updater::FoundUpdate;

// One update behind a handle: what the check found and, after a download, the
// verified bytes.
struct UpdateHandle {
  // After the check answers, the manifest keeps only its package information and version, because
  // raw, notes and pub_date are cleared.
  FoundUpdate update;
  // Shared with the install's worker, so the main loop never copies them.
  std::shared_ptr<const std::string> bytes;
};

// The map holds at most the handle of the latest successful check.
struct UpdaterState {
  std::map<std::uint32_t, std::shared_ptr<UpdateHandle>> handles;
  // The id is taken only when an update is found, and it counts up from 1.
  std::uint32_t next_rid = 1;
  // Two installs at once would replace the executable twice.
  bool installing = false;
  // The call that handed a package to the system's installer: kept, never
  // answered, while the process ends.
  std::optional<Reply> ending;
};

// A function-local static, built on first use.
UpdaterState& state() {
  static UpdaterState updater_state;
  return updater_state;
}

// Runs `work` on the main loop's context, after everything posted before it.
void post_to_main(std::function<void()> work) {
  // The task lives on the heap until GLib calls the destroy notify, which deletes it.
  auto* task = new std::function<void()>(std::move(work));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      +[](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        // The callback runs once, then its source is removed.
        return G_SOURCE_REMOVE;
      },
      task, +[](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// A thread of its own for each network step; the main loop keeps running.
void run_on_worker(std::function<void()> work) {
  // The thread takes ownership, and the unique_ptr frees the task when the work returns.
  auto* task = new std::function<void()>(std::move(work));
  GThread* thread = g_thread_new(
      "updater",
      +[](gpointer data) -> gpointer {
        std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(data));
        (*owned)();
        return nullptr;
      },
      task);
  // Dropping our reference means the thread is never joined; it is released when it ends.
  g_thread_unref(thread);
}

// `headers` (a map, or a list of [name, value] pairs), `timeout` (ms) and `proxy`.
Result<updater::RequestOptions> request_options(const ArgReader& args) {
  // When an argument is absent, its default stays in the options.
  updater::RequestOptions options;
  auto headers = args.optional_value("headers");
  if (!headers) return headers.take_error();
  // Without headers, no headers are added.
  if (const json* value = *headers) {
    if (value->is_object()) {
      // A nlohmann object keeps its keys sorted, so {"b":"1","a":"2"} sends a before b. A name can
      // appear only once.
      for (const auto& [name, text] : value->items()) {
        if (!text.is_string()) return args.wrong_type("headers", text, "a string");
        options.headers.emplace_back(name, text.get<std::string>());
      }
    } else if (value->is_array()) {
      // The list form keeps its order and allows the same name more than once.
      for (const json& pair : *value) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
          return args.wrong_type("headers", pair, "a [name, value] pair of strings");
        }
        options.headers.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
      }
    } else {
      return args.wrong_type("headers", *value, "a map");
    }
  }
  auto timeout = args.optional_u32("timeout");
  if (!timeout) return timeout.take_error();
  options.timeout_ms = *timeout;
  auto proxy = args.optional_string("proxy");
  if (!proxy) return proxy.take_error();
  // When no proxy is given, the proxy is "".
  options.proxy = proxy->value_or("");
  return options;
}

std::string invalid_rid_text(std::uint32_t rid) { return "resource id " + std::to_string(rid) + " is invalid"; }

// The shared_ptr is copied out, so a download already started keeps its handle even if the map is
// later cleared or the id is closed.
Result<std::shared_ptr<UpdateHandle>> handle_of(const ArgReader& args) {
  auto rid = args.u32("rid");
  if (!rid) return rid.take_error();
  auto it = state().handles.find(*rid);
  if (it == state().handles.end()) return failure(invalid_rid_text(*rid));
  return it->second;
}

// Events for the page's callback, sent in order on the main loop.
updater::DownloadEvents events_for(ModuleContext& context, std::optional<std::uint32_t> channel) {
  // The page and the channel id are captured by value. An event is dropped when either is missing,
  // which is the case for a plain install. Each event is dumped to text on the worker and sent on
  // the main loop.
  PageChannel* page = context.channel;
  return [page, channel](json event) {
    if (!page || !channel) return;
    post_to_main([page, id = *channel, text = event.dump()] { page->send(id, text); });
  };
}

// A missing date or missing notes become JSON null.
json update_description(std::uint32_t rid, const AppIdentity& app, const FoundUpdate& update) {
  const auto& manifest = update.manifest;
  return json{{"rid", rid},
              {"currentVersion", app.version},
              {"version", manifest.version_text},
              {"date", manifest.pub_date ? json(*manifest.pub_date) : json(nullptr)},
              {"body", manifest.notes ? json(*manifest.notes) : json(nullptr)},
              {"rawJson", manifest.raw}};
}

// On the main loop: an installed executable answers (the page restarts the
// program); a Debian package goes to the system's installer and the process ends.
void finish_install(ModuleContext& context, const updater::Installed& installed, const Reply& reply) {
  // An ELF executable only needs the answer, because the page restarts the program itself.
  if (installed.format == updater::PackageFormat::elf) return reply.succeed("null");
  // If the path cannot be turned into a file URI, the raw path is opened instead.
  GCharPtr uri(g_filename_to_uri(installed.path.c_str(), nullptr, nullptr));
  if (auto opened = context.desktop.open_address(uri ? uri.get() : installed.path); !opened) {
    return reply.fail(opened.error());
  }
  // The reply is stored, not answered, and then the process exits.
  state().ending = reply;
  context.desktop.exit(0);
}

// Downloads (when `download` is set), then installs (when `install` is set),
// off the main loop; answers on it.
void run_update(ModuleContext& context, const std::shared_ptr<UpdateHandle>& handle,
                std::optional<std::uint32_t> channel, updater::RequestOptions options, bool download, bool install,
                const Reply& reply) {
  // The setup is copied, so the worker has its own settings and target.
  UpdaterSetup setup = updater_setup(context.app);
  auto events = events_for(context, channel);
  // The flag is set on the main loop before the worker starts, and it is cleared on every path
  // that ends the install: a failed download or the install's result.
  if (install) state().installing = true;
  run_on_worker([&context, handle, setup, events, options, download, install, reply,
                 downloaded = download ? nullptr : handle->bytes] {
    std::shared_ptr<const std::string> package = downloaded;
    if (download) {
      auto fetched = updater::download_package(setup.settings, handle->update.package, events, options);
      if (!fetched) {
        return post_to_main([reply, install, error = fetched.error()] {
          if (install) state().installing = false;
          reply.fail(error);
        });
      }
      package = std::make_shared<const std::string>(std::move(*fetched));
    }
    if (!install) {
      // The bytes are stored on the main loop, where updater_install reads them later.
      return post_to_main([reply, handle, package] {
        handle->bytes = package;
        reply.succeed("null");
      });
    }
    // The package is never null here: it was either just fetched or checked by updater_install.
    auto installed = updater::install_package(setup.target, handle->update.manifest.version_text, *package);
    // context is captured by reference, so the module context must outlive the worker.
    post_to_main([&context, reply, installed = std::move(installed)] {
      state().installing = false;
      if (!installed) return reply.fail(installed.error());
      finish_install(context, *installed, reply);
    });
  });
}

// `rid` and the page's event channel `onEvent`, then the download.
void start_download(ModuleContext& context, std::string_view command, const CommandCall& call, bool install,
                    const Reply& reply) {
  ArgReader args(command, call.args);
  auto handle = handle_of(args);
  if (!handle) return reply.fail(handle.error());
  auto channel = args.optional_u32("onEvent");
  if (!channel) return reply.fail(channel.error());
  auto options = request_options(args);
  if (!options) return reply.fail(options.error());
  // Only an install is refused while one runs; a plain download can start alongside it.
  if (install && state().installing) return reply.fail(kInstallRunningText);
  // download is true; install decides whether the package is also installed.
  run_update(context, *handle, *channel, std::move(*options), true, install, reply);
}

}  // namespace

// The setup is built once, from the first app identity passed in; later calls return the same
// setup whatever app they give.
UpdaterSetup& updater_setup(const AppIdentity& app) {
  static std::optional<UpdaterSetup> setup;
  if (!setup) {
    setup.emplace();
    updater::UpdateSettings& settings = setup->settings;
    settings.endpoints = {build_settings::kUpdateEndpoint};
    settings.pubkey = build_settings::kUpdatePublicKey;
    // A version that is not semantic gives a default SemanticVersion.
    settings.running = parse_semantic_version(app.version).value_or(SemanticVersion{});
    settings.package_kind = build_settings::kPackageKind;
    settings.user_agent = "quarnel-updater/" + app.version;
    settings.trusted_certificate = build_settings::kTestTrustedCertificate;
    setup->target = {running_executable(), g_get_tmp_dir(), app.name};
  }
  return *setup;
}

void updater_check(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  ArgReader args(command, call.args);
  updater::CheckOptions options;
  auto request = request_options(args);
  if (!request) return reply.fail(request.error());
  options.request = std::move(*request);
  auto target = args.optional_string("target");
  if (!target) return reply.fail(target.error());
  options.target = std::move(*target);
  auto downgrades = args.optional_bool("allowDowngrades");
  if (!downgrades) return reply.fail(downgrades.error());
  options.allow_downgrades = downgrades->value_or(false);
  // The settings are copied into the worker's lambda.
  UpdaterSetup setup = updater_setup(context.app);
  run_on_worker([&context, settings = setup.settings, options = std::move(options), reply] {
    auto found = updater::check_for_update(settings, options);
    // mutable lets the found update be moved into the handle.
    post_to_main([&context, reply, found = std::move(found)]() mutable {
      if (!found) return reply.fail(found.error());
      // When no update is found, the answer is null and the existing handles stay as they are.
      if (!*found) return reply.succeed("null");
      std::uint32_t rid = state().next_rid++;
      auto handle = std::make_shared<UpdateHandle>(UpdateHandle{std::move(**found), nullptr});
      reply.succeed_json(update_description(rid, context.app, handle->update));
      // The page holds the description now; the download needs only the
      // package and the version. A newer check replaces the earlier ones (a
      // download that runs keeps its own).
      handle->update.manifest.raw = json();
      handle->update.manifest.notes.reset();
      handle->update.manifest.pub_date.reset();
      // Older handles are dropped; a download already running keeps its own shared_ptr.
      state().handles.clear();
      state().handles.emplace(rid, std::move(handle));
    });
  });
}

void updater_download(ModuleContext& context, std::string_view command, const CommandCall& call,
                      const Reply& reply) {
  start_download(context, command, call, false, reply);
}

void updater_install(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  ArgReader args(command, call.args);
  auto handle = handle_of(args);
  if (!handle) return reply.fail(handle.error());
  // A separate install requires a finished download for this handle.
  if (!(*handle)->bytes) return reply.fail("the update has not been downloaded");
  if (state().installing) return reply.fail(kInstallRunningText);
  // The install sends no events and uses default request options.
  run_update(context, *handle, std::nullopt, {}, false, true, reply);
}

void updater_download_and_install(ModuleContext& context, std::string_view command, const CommandCall& call,
                                  const Reply& reply) {
  start_download(context, command, call, true, reply);
}

void resources_close(ModuleContext&, std::string_view command, const CommandCall& call, const Reply& reply) {
  auto rid = ArgReader(command, call.args).u32("rid");
  if (!rid) return reply.fail(rid.error());
  // Closing the same id twice fails the second time, as does an id that was cleared by a newer
  // check.
  if (state().handles.erase(*rid) == 0) return reply.fail(invalid_rid_text(*rid));
  reply.succeed("null");
}

}  // namespace quarnel
