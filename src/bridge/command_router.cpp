/*
 * Routes each call from the page. The invoke key is checked first. Names starting with "plugin:"
 * go through the permission grants to a module command, and all other names go to
 * dispatch_command. A std::exception thrown while handling becomes the call's error answer, so the
 * page is not left waiting.
 */
#include "bridge/command_router.h"

#include <exception>
#include <iostream>

#include "bridge/dispatch.h"
#include "bridge/invoke_key.h"

namespace quarnel {

namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

}  // namespace

// scope_ and context_ are built from grants_, folders_, app_ and scope_. This works only because
// those members are declared before them.
CommandRouter::CommandRouter(PermissionGrants grants, ScopeFolders folders, AppIdentity app, Desktop& desktop,
                             std::string invoke_key)
    : grants_(std::move(grants)),
      folders_(std::move(folders)),
      app_(std::move(app)),
      scope_(grants_.fs_scope(), folders_),
      context_{scope_, folders_, app_, desktop, false},
      invoke_key_(std::move(invoke_key)) {}

bool CommandRouter::route(CommandCall call, const CallSource& source, Reply::Sink sink) {
  if (!invoke_key_matches(invoke_key_, call.invoke_key)) {
    std::cerr << "quarnel: ignored a call of " << call.name << " that carried a wrong invoke key\n";
    return false;
  }
  Reply reply(std::move(sink));
  try {
    // rfind at position 0 tests only for the prefix.
    if (call.name.rfind(kPluginPrefix, 0) == 0) {
      route_module_call(call, source, reply);
    } else if (!dispatch_command(call, reply)) {
      reply.fail(not_found_text(call.name));
    }
  } catch (const std::exception& error) {
    reply.fail(std::string("internal error in ") + call.name + ": " + error.what());
  }
  return true;
}

void CommandRouter::route_module_call(const CommandCall& call, const CallSource& source, const Reply& reply) {
  // An empty decision from the grants refuses the call before any command is looked up.
  if (grants_.decide(call.name, source).empty()) return reply.fail(not_allowed_text(call.name));
  ModuleCommand command = find_module_command(call.name);
  if (!command) return reply.fail(not_found_text(call.name));
  std::string_view name = call.name;
  // The command gets the text after the first "|". With no "|", find gives npos, and npos + 1
  // wraps to 0, so the whole name is passed.
  name.remove_prefix(name.find('|') + 1);
  command(context_, name, call, reply);
}

}  // namespace quarnel
