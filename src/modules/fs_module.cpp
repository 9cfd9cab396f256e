#include "modules/fs_module.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "assets/json_indent.h"
#include "assets/json_whitespace.h"
#include "assets/utf8_text.h"
#include "calls/call_args.h"
#include "platform/atomic_write.h"
#include "sheet/shared/file_handle.h"
#include "sheet/shared/os_error.h"

namespace quarnel {

namespace {

using nlohmann::json;

// The checked path of the call's `path` argument (read from `args`), or the reply has failed.
std::optional<std::string> checked_path(ModuleContext& context, std::string_view command, const CallArgs& args,
                                        FsAccess access, const Reply& reply) {
  auto path = ArgReader(command, args).string("path");
  if (!path) {
    reply.fail(path.error());
    return std::nullopt;
  }
  auto checked = context.scope.check(path.value(), access);
  if (!checked) {
    reply.fail(checked.error());
    return std::nullopt;
  }
  return std::move(checked).value();
}

Result<std::string> read_whole_file(const std::string& path) {
  auto failed = [&](const std::string& why) { return failure("failed to read file " + path + ": " + why); };
  auto file = sheet::FileHandle::open_read_only(path);
  if (!file) return failed(file.error());
  // Sized from the file's length (one byte more, to see the end): a project
  // is megabytes, and a text grown chunk by chunk is copied again and again.
  struct stat info;
  const bool sized = ::fstat(file->get(), &info) == 0 && info.st_size > 0;
  std::string bytes(sized ? static_cast<std::size_t>(info.st_size) + 1 : 65536, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    auto count = file->read(bytes.data() + used, bytes.size() - used);
    if (!count) return failed(count.error());
    if (*count == 0) break;
    used += *count;
  }
  bytes.resize(used);
  return bytes;
}

void reply_written(const Status& written, const Reply& reply) {
  if (written) {
    reply.succeed("null");
  } else {
    reply.fail(written.error());
  }
}

// A payload call's bytes written to the path that travels in its options.
void write_payload(ModuleContext& context, std::string_view command, const CommandCall& call, const RawBytes& bytes,
                   const Reply& reply) {
  auto path = checked_path(context, command, CallArgs(call.options), FsAccess::read_write, reply);
  if (!path) return;
  reply_written(write_file_atomically(*path, bytes.data), reply);
}

// A text to write; `named` holds its path and `json` (the call's arguments, or
// a payload's options). With `json` the text is compact JSON that the file gets
// indented as the page's JSON.stringify(value, null, 2) writes it: the page
// sends a third less across the bridge. A text that is not compact JSON writes nothing.
void write_text(ModuleContext& context, std::string_view command, const CallArgs& named, std::string_view text,
                const Reply& reply) {
  auto json_text = ArgReader(command, named).optional_bool("json");
  if (!json_text) return reply.fail(json_text.error());
  auto path = checked_path(context, command, named, FsAccess::read_write, reply);
  if (!path) return;
  if (!json_text.value().value_or(false)) return reply_written(write_file_atomically(*path, text), reply);
  // Indented straight into the new file: a refused text leaves the old one as it was.
  reply_written(write_file_atomically(*path,
                                      [&](const PieceWriter& write) -> Status {
                                        auto indented = indent_json(text, write);
                                        if (indented) return success();
                                        return failure("failed to write file " + *path + ": " + indented.error());
                                      }),
                reply);
}

}  // namespace

std::string decode_text(std::string bytes) {
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (std::string_view(bytes).substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.erase(0, kByteOrderMark.size());
  // As the page's own decoder reads bytes: NUL kept, one U+FFFD per ill-formed sequence.
  return utf8_lossy(std::move(bytes));
}

void fs_exists(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  auto path = checked_path(context, command, call.args, FsAccess::exists, reply);
  if (!path) return;
  std::error_code ec;
  reply.succeed_json(std::filesystem::exists(*path, ec));
}

void fs_mkdir(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  auto recursive = ArgReader(command, call.args).optional_bool("recursive");
  if (!recursive) return reply.fail(recursive.error());
  auto path = checked_path(context, command, call.args, FsAccess::read_write, reply);
  if (!path) return;
  std::error_code ec;
  if (recursive.value().value_or(false)) {
    std::filesystem::create_directories(*path, ec);
  } else if (!std::filesystem::create_directory(*path, ec) && !ec) {
    ec = std::make_error_code(std::errc::file_exists);
  }
  if (ec) return reply.fail("failed to create directory " + *path + ": " + sheet::os_error_text(ec.value()));
  reply.succeed("null");
}

void fs_read_text_file(ModuleContext& context, std::string_view command, const CommandCall& call,
                       const Reply& reply) {
  auto json_text = ArgReader(command, call.args).optional_bool("json");
  if (!json_text) return reply.fail(json_text.error());
  auto path = checked_path(context, command, call.args, FsAccess::read_write, reply);
  if (!path) return;
  auto bytes = read_whole_file(*path);
  if (!bytes) return reply.fail(bytes.error());
  std::string text = decode_text(std::move(bytes).value());
  // A JSON file (a project) only to be parsed: its indentation is a third of
  // the text that would cross to the page for nothing.
  if (json_text.value().value_or(false)) text = without_json_white_space(std::move(text));
  // As plain text: no JSON string of a whole project to write here and to
  // parse again in the page.
  reply.succeed_text(std::move(text));
}

void fs_write_text_file(ModuleContext& context, std::string_view command, const CommandCall& call,
                        const Reply& reply) {
  // A large text (a project) comes as the payload, its path and `json` in the call options.
  if (const auto* bytes = std::get_if<RawBytes>(&call.args)) {
    return write_text(context, command, CallArgs(call.options), bytes->data, reply);
  }
  auto contents = ArgReader(command, call.args).string("contents");
  if (!contents) return reply.fail(contents.error());
  write_text(context, command, call.args, contents.value(), reply);
}

void fs_write_file(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  // The bytes are the payload; the path travels in the call options.
  const auto* bytes = std::get_if<RawBytes>(&call.args);
  if (!bytes) {
    return reply.fail(ArgReader(command, call.args).reject("contents", "expected a bytes payload").text);
  }
  write_payload(context, command, call, *bytes, reply);
}

}  // namespace quarnel
