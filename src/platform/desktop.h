#pragma once
// What the modules ask of the desktop: dialogs, opening an address with its
// default program, ending or restarting the program. The GTK window provides
// the real one; tests provide their own.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace quarnel {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct OpenDialogRequest {
  std::vector<FileFilter> filters;
  std::optional<std::string> default_path;
  std::optional<std::string> title;
  bool multiple = false;
};

struct SaveDialogRequest {
  std::vector<FileFilter> filters;
  std::optional<std::string> default_path;
  std::optional<std::string> title;
};

enum class MessageKind { info, warning, error };

struct MessageRequest {
  std::string text;
  std::string title;
  MessageKind kind = MessageKind::info;
  bool ok_cancel = false;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Every dialog answers later, on the main loop; the loop keeps running.
  // An empty list or no path means the user cancelled.
  virtual void open_dialog(OpenDialogRequest request, std::function<void(std::vector<std::string>)> done) = 0;
  virtual void save_dialog(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done) = 0;
  // Answers true for OK.
  virtual void message_dialog(MessageRequest request, std::function<void(bool)> done) = 0;

  virtual Status open_address(const std::string& address) = 0;
  // The program ends with status 0 and starts again with the same arguments.
  virtual void restart() = 0;
  virtual void exit(int status) = 0;
};

}  // namespace quarnel
