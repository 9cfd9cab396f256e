#pragma once
// The process module: restart and exit.

#include "modules/module_context.h"

namespace quarnel {

void process_restart(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void process_exit(ModuleContext&, std::string_view, const CommandCall&, const Reply&);

}  // namespace quarnel
