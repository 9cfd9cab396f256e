#pragma once
// The app module: the program's name, version and identifier.

#include "modules/module_context.h"

namespace quarnel {

void app_name(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void app_version(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void app_identifier(ModuleContext&, std::string_view, const CommandCall&, const Reply&);

}  // namespace quarnel
