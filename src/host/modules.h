#pragma once

#include <string_view>
#include <vector>

#include "page_services.h"

namespace quarnel {

// One of the desktop modules (file system, dialog, shell, updater, process).
struct Module {
  std::string_view name;
  // Runs once per web view, after install_page_services and before the first load.
  void (*install)(const PageServices& services);
};

/** The modules in registration order: file system, dialog, shell, updater, process (those that exist). */
std::vector<Module> registered_modules();

}  // namespace quarnel
