#include "modules/shell_module.h"

#include <array>

#include "calls/call_args.h"

namespace quarnel {

namespace {

bool is_word_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F in UTF-8): a launcher
// may cut the address at one (a NUL ends a C string) and open another.
bool holds_control(std::string_view address) {
  for (std::size_t i = 0; i < address.size(); ++i) {
    auto byte = static_cast<unsigned char>(address[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < address.size() && static_cast<unsigned char>(address[i + 1]) <= 0x9F &&
        static_cast<unsigned char>(address[i + 1]) >= 0x80) {
      return true;
    }
  }
  return false;
}

}  // namespace

// One of the schemes, a word character, then at least one more character, and
// no control character anywhere. Scanned by hand: a backtracking matcher recurses per
// character and overflows the stack on a long address.
bool address_may_open(std::string_view address) {
  if (holds_control(address)) return false;
  static constexpr std::array<std::string_view, 4> kSchemes = {"mailto:", "tel:", "http://", "https://"};
  for (std::string_view scheme : kSchemes) {
    if (address.substr(0, scheme.size()) != scheme) continue;
    std::string_view rest = address.substr(scheme.size());
    return rest.size() >= 2 && is_word_byte(rest[0]);
  }
  return false;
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
