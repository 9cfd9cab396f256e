/*
 * Implements the dialog commands. Each handler reads its arguments through ArgReader, stops at the
 * first bad one with reply.fail, then builds a request and hands it to context.desktop with a
 * callback that replies later. Open and save share parsing of filters, default path and title.
 * Paths the user picked are added to the file-system scope before the reply, so later file
 * commands may use them. The callbacks capture the reply by value and the scope by reference.
 */
#include "modules/dialog_module.h"

#include "calls/call_args.h"

namespace quarnel {

namespace {

using nlohmann::json;

// `filters`: a list of {name, extensions}.
Result<std::vector<FileFilter>> read_filters(const ArgReader& args) {
  // An absent `filters` gives an empty list. A present one must be a list of objects with a string
  // `name` and a list of string `extensions`, e.g. [{"name":"Text","extensions":["txt","md"]}].
  // The first bad entry fails the whole argument.
  auto value = args.optional_value("filters");
  if (!value) return Error{value.error()};
  std::vector<FileFilter> filters;
  if (!value.value()) return filters;
  const json& list = *value.value();
  if (!list.is_array()) return args.wrong_type("filters", list, "a sequence");
  for (const json& item : list) {
    if (!item.is_object()) return args.wrong_type("filters", item, "struct DialogFilter");
    auto name = item.find("name");
    auto extensions = item.find("extensions");
    if (name == item.end()) return args.reject("filters", "missing field `name`");
    if (extensions == item.end()) return args.reject("filters", "missing field `extensions`");
    if (!name->is_string()) return args.wrong_type("filters", *name, "a string");
    if (!extensions->is_array()) return args.wrong_type("filters", *extensions, "a sequence");
    FileFilter filter{name->get<std::string>(), {}};
    for (const json& extension : *extensions) {
      if (!extension.is_string()) return args.wrong_type("filters", extension, "a string");
      filter.extensions.push_back(extension.get<std::string>());
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

struct CommonOptions {
  std::vector<FileFilter> filters;
  std::optional<std::string> default_path;
  std::optional<std::string> title;
};

// Reads filters, defaultPath and title in that fixed order, so the error reported is the first in
// that order.
Result<CommonOptions> read_common(const ArgReader& args) {
  auto filters = read_filters(args);
  if (!filters) return Error{filters.error()};
  auto default_path = args.optional_string("defaultPath");
  if (!default_path) return Error{default_path.error()};
  auto title = args.optional_string("title");
  if (!title) return Error{title.error()};
  return CommonOptions{std::move(filters).value(), std::move(default_path).value(), std::move(title).value()};
}

}  // namespace

void dialog_open(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  ArgReader args(command, call.args);
  auto common = read_common(args);
  if (!common) return reply.fail(common.error());
  auto multiple = args.optional_bool("multiple");
  if (!multiple) return reply.fail(multiple.error());
  OpenDialogRequest request{std::move(common.value().filters), std::move(common.value().default_path),
                            std::move(common.value().title), multiple.value().value_or(false)};
  // Saved before the request is moved into open_dialog.
  bool as_list = request.multiple;
  FsScope& scope = context.scope;
  // The callback may run after this function returns, so the scope it refers to must still exist
  // then.
  context.desktop.open_dialog(std::move(request), [&scope, reply, as_list](std::vector<std::string> picked) {
    for (const std::string& path : picked) scope.allow_picked(path);
    // No picked paths means the user cancelled, which answers null. Otherwise the answer is the
    // list when `multiple` was set, or else only the first path; e.g. ["/a","/b"] without
    // `multiple` answers "/a".
    if (picked.empty()) return reply.succeed("null");
    reply.succeed_json(as_list ? json(picked) : json(picked.front()));
  });
}

void dialog_save(ModuleContext& context, std::string_view command, const CommandCall& call, const Reply& reply) {
  auto common = read_common(ArgReader(command, call.args));
  if (!common) return reply.fail(common.error());
  SaveDialogRequest request{std::move(common.value().filters), std::move(common.value().default_path),
                            std::move(common.value().title)};
  FsScope& scope = context.scope;
  context.desktop.save_dialog(std::move(request), [&scope, reply](std::optional<std::string> chosen) {
    // A cancelled save answers null and adds nothing to the scope.
    if (!chosen) return reply.succeed("null");
    scope.allow_picked(*chosen);
    reply.succeed_json(*chosen);
  });
}

void dialog_message(ModuleContext& context, std::string_view command, const CommandCall& call,
                    const Reply& reply) {
  ArgReader args(command, call.args);
  auto text = args.string("message");
  if (!text) return reply.fail(text.error());
  auto title = args.optional_string("title");
  if (!title) return reply.fail(title.error());
  auto kind = args.optional_string("kind");
  if (!kind) return reply.fail(kind.error());
  auto buttons = args.optional_string("buttons");
  if (!buttons) return reply.fail(buttons.error());

  MessageRequest request;
  request.text = std::move(text).value();
  // Without a title, the dialog is titled with the program's name.
  request.title = title.value().value_or(context.app.name);
  const std::string kind_name = kind.value().value_or("info");
  if (kind_name == "info") {
    request.kind = MessageKind::info;
  } else if (kind_name == "warning") {
    request.kind = MessageKind::warning;
  } else if (kind_name == "error") {
    request.kind = MessageKind::error;
  } else {
    // Any kind other than the three names, e.g. "question", fails with the text that ArgReader
    // builds for the `kind` argument.
    return reply.fail(
        args.reject("kind", "unknown variant `" + kind_name + "`, expected one of `info`, `warning`, `error`").text);
  }
  const std::string buttons_name = buttons.value().value_or("Ok");
  if (buttons_name != "Ok" && buttons_name != "OkCancel") {
    return reply.fail(
        args.reject("buttons", "unknown variant `" + buttons_name + "`, expected `Ok` or `OkCancel`").text);
  }
  // "Ok" gives a one-button dialog. The callback's bool is sent as JSON true or false.
  request.ok_cancel = buttons_name == "OkCancel";
  context.desktop.message_dialog(std::move(request), [reply](bool ok) { reply.succeed_json(ok); });
}

}  // namespace quarnel
