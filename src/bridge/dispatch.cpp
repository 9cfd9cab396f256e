/*
 * Runs the program's three built-in commands by name. dispatch_command narrows the choice by name
 * length and then checks the exact name. The two path commands read their "path" argument through
 * decode_path_arg, call the command, and turn its error or value into the reply.
 */
#include "bridge/dispatch.h"

#include "calls/call_args.h"
#include "commands/machine_fingerprint.h"
#include "commands/open_file_system.h"
#include "commands/read_spreadsheet.h"

namespace quarnel {

namespace {

constexpr std::string_view kOpenFileSystem = "open_file_system";
constexpr std::string_view kParseSpreadsheet = "parse_spreadsheet";
constexpr std::string_view kMachineFingerprint = "get_machine_fingerprint_cmd";

// Pins the three name lengths the switch below uses as case labels; the lengths must stay
// distinct.
static_assert(kOpenFileSystem.size() == 16 && kParseSpreadsheet.size() == 17 && kMachineFingerprint.size() == 27);

void run_open_file_system(const CommandCall& call, const Reply& reply) {
  auto path = decode_path_arg(kOpenFileSystem, call.args);
  if (!path) return reply.fail(path.error());
  auto opened = open_file_system(path.value());
  if (!opened) return reply.fail(opened.error());
  // open_file_system yields no value, so success is answered as JSON null.
  reply.succeed("null");
}

void run_parse_spreadsheet(const CommandCall& call, const Reply& reply) {
  auto path = decode_path_arg(kParseSpreadsheet, call.args);
  if (!path) return reply.fail(path.error());
  auto rows = read_spreadsheet(path.value());
  if (!rows) return reply.fail(rows.error());
  // The command's text is moved into the answer without a copy.
  reply.succeed(std::move(rows).value());
}

}  // namespace

Result<std::string> decode_path_arg(std::string_view command, const CallArgs& args) {
  return ArgReader(command, args).string("path");
}

bool dispatch_command(const CommandCall& call, const Reply& reply) {
  const std::string& name = call.name;
  // Switching on length first means at most one string comparison per call; an unknown name of the
  // same length returns false at its case.
  switch (name.size()) {
    case kOpenFileSystem.size():
      if (name != kOpenFileSystem) return false;
      run_open_file_system(call, reply);
      return true;
    case kParseSpreadsheet.size():
      if (name != kParseSpreadsheet) return false;
      run_parse_spreadsheet(call, reply);
      return true;
    case kMachineFingerprint.size():
      if (name != kMachineFingerprint) return false;
      // The fingerprint command reads no arguments.
      reply.succeed_json(get_machine_fingerprint_cmd());
      return true;
    default:
      return false;
  }
}

}  // namespace quarnel
