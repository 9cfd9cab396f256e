#include "modules/fs_module.h"

#include <fcntl.h>
#include <glib.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "bridge/call_args.h"
#include "modules/atomic_write.h"
#include "platform/glib_ptr.h"
#include "sheet/os_error.h"
#include "platform/unique_fd.h"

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
  auto failed = [&](int error_number) {
    return failure("failed to read file " + path + ": " + sheet::os_error_text(error_number));
  };
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return failed(errno);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
    if (count == 0) return bytes;
    if (count < 0 && errno != EINTR) return failed(errno);
    if (count > 0) bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

void reply_written(const Status& written, const Reply& reply) {
  if (written) {
    reply.succeed("null");
  } else {
    reply.fail(written.error());
  }
}

}  // namespace

std::string decode_text(std::string_view bytes) {
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  GCharPtr valid(g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())));
  return std::string(valid.get());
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
  auto path = checked_path(context, command, call.args, FsAccess::read_write, reply);
  if (!path) return;
  auto bytes = read_whole_file(*path);
  if (!bytes) return reply.fail(bytes.error());
  reply.succeed_json(decode_text(bytes.value()));
}

void fs_write_text_file(ModuleContext& context, std::string_view command, const CommandCall& call,
                        const Reply& reply) {
  auto contents = ArgReader(command, call.args).string("contents");
  if (!contents) return reply.fail(contents.error());
  auto path = checked_path(context, command, call.args, FsAccess::read_write, reply);
  if (!path) return;
  reply_written(write_file_atomically(*path, contents.value()), reply);
}

void fs_write_file(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  // The bytes are the payload; the path travels in the call options.
  const auto* bytes = std::get_if<RawBytes>(&call.args);
  if (!bytes) {
    return reply.fail(ArgReader(command, call.args).reject("contents", "expected a bytes payload").text);
  }
  auto path = checked_path(context, command, CallArgs(call.options), FsAccess::read_write, reply);
  if (!path) return;
  reply_written(write_file_atomically(*path, bytes->data), reply);
}

}  // namespace quarnel
