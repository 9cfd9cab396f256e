#pragma once
// What a module command works with, and the table of the commands our layer
// implements.

#include <string>
#include <string_view>

#include "calls/command_call.h"
#include "calls/page_channel.h"
#include "modules/fs_scope.h"
#include "platform/desktop.h"

namespace quarnel {

struct AppIdentity {
  std::string name;
  std::string version;
  std::string identifier;
};

struct ModuleContext {
  FsScope& scope;
  const ScopeFolders& folders;
  const AppIdentity& app;
  Desktop& desktop;
  // Set by the first restart request: the window it closes must not be closed twice.
  bool restart_pending = false;
  // Where events for the page's callbacks go; none outside a window.
  PageChannel* channel = nullptr;
};

// `command` is the name after "plugin:<module>|"; the reply may come later.
using ModuleCommand = void (*)(ModuleContext& context, std::string_view command, const CommandCall& call,
                               const Reply& reply);

// nullptr for a key that our layer does not implement.
ModuleCommand find_module_command(std::string_view key);

// "Command <cmd> not found"
std::string not_found_text(std::string_view command);

}  // namespace quarnel
