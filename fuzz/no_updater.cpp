// The command fuzzer's stand-in for the updater: a fuzzed call must reach no
// network and replace no executable. Each command still answers.
#include "modules/module_context.h"

namespace quarnel {

namespace {
void refuse(const Reply& reply) { reply.fail("updater not available in the fuzzer"); }
}  // namespace

void updater_check(ModuleContext&, std::string_view, const CommandCall&, const Reply& reply) { refuse(reply); }
void updater_download(ModuleContext&, std::string_view, const CommandCall&, const Reply& reply) { refuse(reply); }
void updater_install(ModuleContext&, std::string_view, const CommandCall&, const Reply& reply) { refuse(reply); }
void updater_download_and_install(ModuleContext&, std::string_view, const CommandCall&, const Reply& reply) {
  refuse(reply);
}
void resources_close(ModuleContext&, std::string_view, const CommandCall&, const Reply& reply) { refuse(reply); }

}  // namespace quarnel
