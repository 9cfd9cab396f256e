// libFuzzer harness for the command path: the text of a page message is
// decoded into a call, which goes through the real router, grants, argument
// decoding and modules. The desktop is a stand-in that answers every dialog
// at once with a file inside the scratch folder, so every effect stays there.
// Every call must be answered exactly once, with a JSON value or a text.
//
// The first byte picks the transport: even, the rest is a script message
// (JSON); odd, the rest is a raw-bytes call: the command name up to the first
// newline, the call options (JSON) up to the next one, then the body.
// "$DOCUMENT" in an input stands for the scratch Documents folder, so that
// mutations reach paths inside the scope as well as outside it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/call_message.h"
#include "bridge/command_router.h"
#include "sheet/shared/utf8.h"

namespace {

namespace fs = std::filesystem;
using namespace quarnel;

constexpr const char* kKey = "fuzz-invoke-key";

class ScratchDesktop final : public Desktop {
 public:
  explicit ScratchDesktop(fs::path folder) : folder_(std::move(folder)) {}

  void open_dialog(OpenDialogRequest request, std::function<void(std::vector<std::string>)> done) override {
    if (++answers_ % 3 == 0) return done({});
    std::vector<std::string> picked{(folder_ / "picked.csv").string()};
    if (request.multiple) picked.push_back((folder_ / "picked.xlsx").string());
    done(std::move(picked));
  }
  void save_dialog(SaveDialogRequest, std::function<void(std::optional<std::string>)> done) override {
    if (++answers_ % 3 == 0) return done(std::nullopt);
    done((folder_ / "saved.qnl").string());
  }
  void message_dialog(MessageRequest, std::function<void(bool)> done) override { done(++answers_ % 2 == 0); }
  Status open_address(const std::string&) override { return success(); }
  void restart() override {}
  void exit(int) override {}

 private:
  fs::path folder_;
  unsigned answers_ = 0;
};

struct World {
  fs::path root;
  ScopeFolders folders;
  std::unique_ptr<ScratchDesktop> desktop;
  std::unique_ptr<CommandRouter> router;
  unsigned runs = 0;

  World() {
    char pattern[] = "/tmp/quarnel-command-fuzz-XXXXXX";
    root = ::mkdtemp(pattern);
    folders = {(root / "home/Documents").string(), (root / "home/.local/share/com.quarnelwire.app").string()};
    fresh();
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Files written by earlier inputs and the picked files are dropped now and then.
  void fresh() {
    std::error_code ec;
    fs::remove_all(root / "home", ec);
    fs::remove_all(root / "elsewhere", ec);
    fs::create_directories(folders.document);
    fs::create_directories(folders.app_local_data);
    fs::create_directories(root / "elsewhere");
    for (const char* name : {"Documents/net.csv", ".local/share/com.quarnelwire.app/project.qnl"}) {
      FILE* file = std::fopen((root / "home" / name).c_str(), "w");
      if (file) {
        std::fputs("ID,From,To\n1,J1,J2\n", file);
        std::fclose(file);
      }
    }
    router.reset();
    desktop = std::make_unique<ScratchDesktop>(root / "elsewhere");
    router = std::make_unique<CommandRouter>(build_permission_grants(), folders,
                                             AppIdentity{"Quarnel", "0.4.4", "com.quarnelwire.app"}, *desktop, kKey);
  }
};

World& world() {
  static World instance;
  return instance;
}

std::optional<CommandCall> raw_bytes_call(const std::string& text) {
  const std::size_t name_end = text.find('\n');
  if (name_end == std::string::npos) return std::nullopt;
  const std::size_t options_end = text.find('\n', name_end + 1);
  if (options_end == std::string::npos) return std::nullopt;
  CommandCall call;
  call.name = text.substr(0, name_end);
  call.args = RawBytes{text.substr(options_end + 1)};
  auto options = nlohmann::json::parse(
      replace_lone_surrogate_escapes(std::string_view(text).substr(name_end + 1, options_end - name_end - 1)),
      nullptr, false);
  if (options.is_object()) call.options = std::move(options);
  return call;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  World& w = world();
  if (++w.runs % 512 == 0) w.fresh();
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  static constexpr std::string_view kDocument = "$DOCUMENT";
  for (std::size_t at = text.find(kDocument); at != std::string::npos; at = text.find(kDocument, at)) {
    text.replace(at, kDocument.size(), w.folders.document);
    at += w.folders.document.size();
  }
  std::optional<CommandCall> call = data[0] % 2 == 0 ? call_from_message_text(text) : raw_bytes_call(text);
  if (!call) return 0;
  // The key is checked before anything else; the harness wants what lies behind it.
  call->invoke_key = kKey;
  const bool json_message = data[0] % 2 == 0;
  int answers = 0;
  CommandReply answer;
  const bool routed = w.router->route(std::move(*call), CallSource{"main", "main", OriginKind::local},
                                      [&](CommandReply reply) {
                                        ++answers;
                                        answer = std::move(reply);
                                      });
  if (!routed || answers != 1) __builtin_trap();
  // A file's text is answered as it is, never parsed as JSON; every other answer is JSON.
  if (answer.ok && !answer.plain && !nlohmann::json::accept(answer.text)) __builtin_trap();
  // The page receives the answer as a string made from UTF-8 (a file's text on either path).
  if ((json_message || answer.plain) && !sheet::is_valid_utf8(answer.text)) __builtin_trap();
  return 0;
}
