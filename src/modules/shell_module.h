#pragma once
// The shell module: only `open`, for web and mail addresses (the page's link rule).

#include "modules/module_context.h"

namespace quarnel {

void shell_open(ModuleContext&, std::string_view, const CommandCall&, const Reply&);

// http://, https://, mailto: or tel:, then a letter, digit or underscore and at
// least one further character.
bool address_may_open(std::string_view address);

}  // namespace quarnel
