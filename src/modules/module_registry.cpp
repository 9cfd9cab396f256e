// The module commands our layer implements. A granted key missing here is
// answered "Command <cmd> not found".

#include <algorithm>
#include <iterator>
#include <utility>

#include "modules/app_module.h"
#include "modules/dialog_module.h"
#include "modules/fs_module.h"
#include "modules/module_context.h"
#include "modules/path_module.h"
#include "modules/process_module.h"
#include "modules/shell_module.h"
#include "modules/updater_module.h"

namespace quarnel {

namespace {

// Each entry pairs the full key, "plugin:<module>|<command>", with its handler; there are 22 keys
// and none repeats, so a lookup can match at most one entry. Being constexpr, the table is built
// at compile time and needs no start-up code.
constexpr std::pair<std::string_view, ModuleCommand> kCommands[] = {
    {"plugin:app|identifier", app_identifier},
    {"plugin:app|name", app_name},
    {"plugin:app|version", app_version},
    {"plugin:dialog|message", dialog_message},
    {"plugin:dialog|open", dialog_open},
    {"plugin:dialog|save", dialog_save},
    {"plugin:fs|exists", fs_exists},
    {"plugin:fs|mkdir", fs_mkdir},
    {"plugin:fs|read_text_file", fs_read_text_file},
    {"plugin:fs|write_file", fs_write_file},
    {"plugin:fs|write_text_file", fs_write_text_file},
    {"plugin:path|dirname", path_dirname},
    {"plugin:path|join", path_join},
    {"plugin:path|resolve_directory", path_resolve_directory},
    {"plugin:process|exit", process_exit},
    {"plugin:process|restart", process_restart},
    {"plugin:resources|close", resources_close},
    {"plugin:shell|open", shell_open},
    {"plugin:updater|check", updater_check},
    {"plugin:updater|download", updater_download},
    {"plugin:updater|download_and_install", updater_download_and_install},
    {"plugin:updater|install", updater_install},
};

}  // namespace

// The scan is linear and compares the whole key, so "plugin:fs|exists" is found but "fs|exists" is
// not. A key missing from the table gives nullptr.
ModuleCommand find_module_command(std::string_view key) {
  auto it =
      std::find_if(std::begin(kCommands), std::end(kCommands), [&](const auto& entry) { return entry.first == key; });
  return it == std::end(kCommands) ? nullptr : it->second;
}

// For example, "exists" gives "Command exists not found".
std::string not_found_text(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not found");
  return text;
}

}  // namespace quarnel
