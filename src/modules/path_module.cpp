/*
 * Answers the path module's three commands from the call arguments: resolve_directory maps a name
 * to one of the context's two folders, join combines the parts, and dirname takes the parent.
 * join_paths and parent_of work on the text alone, with std::filesystem's lexical operations, so
 * they never touch the disk or pass the scope. Each result has its trailing slashes trimmed,
 * except for a lone "/".
 */
#include "modules/path_module.h"

#include <filesystem>

#include "calls/call_args.h"

namespace quarnel {

namespace {

// A single "/" is kept so the root stays the root; "/a/b//" becomes "/a/b".
std::string trim_trailing_separators(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

// operator/= starts over at an absolute part. For example, {"a", "/b", "c/.."} gives "/b/c/..",
// which normalizes to "/b/" and is trimmed to "/b".
std::string join_paths(const std::vector<std::string>& parts) {
  std::filesystem::path joined;
  for (const std::string& part : parts) joined /= part;
  std::string text = trim_trailing_separators(joined.lexically_normal().string());
  // Only an empty list joins to an empty path, and that is answered as ".".
  return text.empty() ? "." : text;
}

// The path is trimmed before its parent is taken. "/a/b/" gives "/a", and "/a" gives "/". A bare
// name like "a" has an empty parent and succeeds with "".
Result<std::string> parent_of(std::string_view path) {
  std::string text = trim_trailing_separators(std::string(path));
  // "", "/" and "///" (which trims to "/") are the inputs that fail.
  if (text.empty() || text == "/") return failure("path does not have a parent");
  return trim_trailing_separators(std::filesystem::path(text).parent_path().string());
}

void path_resolve_directory(ModuleContext& context, std::string_view command, const CommandCall& call,
                            const Reply& reply) {
  ArgReader args(command, call.args);
  auto directory = args.string("directory");
  if (!directory) return reply.fail(directory.error());
  // The names are compared exactly, case included, and the folder is answered as a JSON string.
  if (directory.value() == "document") return reply.succeed_json(context.folders.document);
  if (directory.value() == "appLocalData") return reply.succeed_json(context.folders.app_local_data);
  // Any other name fails with the reader's rejection text, which quotes the name it was given.
  reply.fail(args.reject("directory", "unknown variant `" + directory.value() +
                                          "`, expected `document` or `appLocalData`")
                 .text);
}

void path_join(ModuleContext&, std::string_view command, const CommandCall& call, const Reply& reply) {
  auto parts = ArgReader(command, call.args).string_list("paths");
  if (!parts) return reply.fail(parts.error());
  reply.succeed_json(join_paths(parts.value()));
}

void path_dirname(ModuleContext&, std::string_view command, const CommandCall& call, const Reply& reply) {
  auto path = ArgReader(command, call.args).string("path");
  if (!path) return reply.fail(path.error());
  auto parent = parent_of(path.value());
  if (!parent) return reply.fail(parent.error());
  reply.succeed_json(parent.value());
}

}  // namespace quarnel
