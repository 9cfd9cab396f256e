#include "modules.h"

namespace quarnel {

std::vector<Module> registered_modules() {
  // In this order, each with no options of its own: file system, dialog,
  // shell, updater, process. None is built yet.
  return {};
}

}  // namespace quarnel
