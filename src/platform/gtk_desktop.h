#pragma once
// The desktop as GTK gives it: native file choosers and message boxes owned
// by the window, the default-program launch, ending and restarting.

#include <gtk/gtk.h>

#include "platform/desktop.h"

namespace quarnel {

class GtkDesktop : public Desktop {
 public:
  explicit GtkDesktop(GtkWindow* window) : window_(window) {}

  void open_dialog(OpenDialogRequest request, std::function<void(std::vector<std::string>)> done) override;
  void save_dialog(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done) override;
  void message_dialog(MessageRequest request, std::function<void(bool)> done) override;
  Status open_address(const std::string& address) override;
  void restart() override;
  void exit(int status) override;

 private:
  GtkWindow* window_;
};

}  // namespace quarnel
