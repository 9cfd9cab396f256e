#include "platform/open_default.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "host/gobject_ptr.h"
#include "platform/glib_ptr.h"
#include "sheet/shared/os_error.h"

namespace quarnel {

namespace {

// The system error number behind a GIO error.
int error_number(const GError* error) {
  switch (error->code) {
    case G_IO_ERROR_NOT_FOUND:
      return ENOENT;
    case G_IO_ERROR_PERMISSION_DENIED:
      return EACCES;
    case G_IO_ERROR_NOT_SUPPORTED:
      return ENOTSUP;
    case G_IO_ERROR_INVALID_ARGUMENT:
      return EINVAL;
    default:
      return EIO;
  }
}

Status launch(const char* uri) {
  GError* raw_error = nullptr;
  if (g_app_info_launch_default_for_uri(uri, nullptr, &raw_error)) return success();
  GErrorPtr error(raw_error);
  return failure(launch_error_text(error.get()));
}

}  // namespace

std::string launch_error_text(const GError* error) {
  std::string message = error && error->message ? error->message : "the file could not be opened";
  while (!message.empty() && (message.back() == ' ' || message.back() == '\n')) message.pop_back();
  // Another domain's code is no system error number: its message says it all.
  if (error && error->domain != G_IO_ERROR) return message;
  return message + " (os error " + std::to_string(error ? error_number(error) : EIO) + ")";
}

Status open_with_default_program(std::string_view path) {
  std::string text(path);
  // A missing file is the system's own error, said plainly.
  struct stat info;
  if (text.empty() || ::stat(text.c_str(), &info) != 0)
    return failure(sheet::os_error_text(text.empty() ? ENOENT : errno));
  GObjectPtr<GFile> file(g_file_new_for_path(text.c_str()));
  GCharPtr uri(g_file_get_uri(file.get()));
  return launch(uri.get());
}

Status open_uri_with_default_program(std::string_view uri) { return launch(std::string(uri).c_str()); }

}  // namespace quarnel
