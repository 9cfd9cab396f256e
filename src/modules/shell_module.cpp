#include "modules/shell_module.h"

#include <regex>

#include "bridge/call_args.h"

namespace quarnel {

bool address_may_open(std::string_view address) {
  static const std::regex rule(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  return std::regex_search(address.begin(), address.end(), rule);
}

void shell_open(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  auto address = ArgReader(command, call.args).string("path");
  if (!address) return reply.fail(address.error());
  if (!address_may_open(address.value())) return reply.fail("not allowed to open address: " + address.value());
  auto opened = context.desktop.open_address(address.value());
  if (!opened) return reply.fail(opened.error());
  reply.succeed("null");
}

}  // namespace quarnel
