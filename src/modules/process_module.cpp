/*
 * Handles the restart and exit requests: each answers the page's call first and then hands off to
 * the desktop, so the reply is sent before the process goes.
 */
#include "modules/process_module.h"

#include "calls/call_args.h"

namespace quarnel {

void process_restart(ModuleContext& context, std::string_view, const CommandCall&, const Reply& reply) {
  // Answered first: the page's call ends before the loop does.
  reply.succeed("null");
  // Later requests still succeed but do nothing, because nothing here clears the flag.
  if (context.restart_pending) return;
  context.restart_pending = true;
  context.desktop.restart();
}

void process_exit(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  // When the code is absent, 0 is used. A code of the wrong type fails before anything exits.
  auto code = ArgReader(command, call.args).optional_i32("code");
  if (!code) return reply.fail(code.error());
  reply.succeed("null");
  context.desktop.exit(code.value().value_or(0));
}

}  // namespace quarnel
