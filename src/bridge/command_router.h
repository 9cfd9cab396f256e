#pragma once
// Where every call from the page goes: the invoke key, then module commands
// ("plugin:...") through the grants, everything else to `dispatch_command`.

#include <string>

#include "calls/command_call.h"
#include "modules/fs_scope.h"
#include "modules/module_context.h"
#include "modules/permission_grants.h"

namespace quarnel {

class CommandRouter {
 public:
  CommandRouter(PermissionGrants grants, ScopeFolders folders, AppIdentity app, Desktop& desktop,
                std::string invoke_key);
  CommandRouter(const CommandRouter&) = delete;
  CommandRouter& operator=(const CommandRouter&) = delete;

  // Answers through `sink` exactly once (now or later). A call with a wrong
  // invoke key gets one line on standard error, no answer at all, and false.
  bool route(CommandCall call, const CallSource& source, Reply::Sink sink);

  const std::string& invoke_key() const { return invoke_key_; }
  FsScope& scope() { return scope_; }
  void set_page_channel(PageChannel* channel) { context_.channel = channel; }

 private:
  void route_module_call(const CommandCall& call, const CallSource& source, const Reply& reply);

  PermissionGrants grants_;
  ScopeFolders folders_;
  AppIdentity app_;
  FsScope scope_;
  ModuleContext context_;
  std::string invoke_key_;
};

}  // namespace quarnel
