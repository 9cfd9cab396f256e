/*
 * Answers the app module's commands with the program's name, version or identifier from the module
 * context, as JSON. The command name and call arguments are ignored.
 */
#include "modules/app_module.h"

namespace quarnel {

void app_name(ModuleContext& context, std::string_view, const CommandCall&, const Reply& reply) {
  reply.succeed_json(context.app.name);
}

void app_version(ModuleContext& context, std::string_view, const CommandCall&, const Reply& reply) {
  reply.succeed_json(context.app.version);
}

void app_identifier(ModuleContext& context, std::string_view, const CommandCall&, const Reply& reply) {
  reply.succeed_json(context.app.identifier);
}

}  // namespace quarnel
