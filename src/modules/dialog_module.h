#pragma once
// The dialog module: open and save dialogs, whose answers join the file-system
// scope, and message boxes (also the page's `alert`).

#include "modules/module_context.h"

namespace quarnel {

void dialog_open(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void dialog_save(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void dialog_message(ModuleContext&, std::string_view, const CommandCall&, const Reply&);

}  // namespace quarnel
