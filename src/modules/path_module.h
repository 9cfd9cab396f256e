#pragma once
// The path module: the user's folders, joining and the folder of a path.

#include "modules/module_context.h"

namespace quarnel {

void path_resolve_directory(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void path_join(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void path_dirname(ModuleContext&, std::string_view, const CommandCall&, const Reply&);

// Joins left to right; an absolute part starts over. "." and ".." are resolved.
std::string join_paths(const std::vector<std::string>& parts);
// The folder of a path, or the error text when it has none ("/" or "").
Result<std::string> parent_of(std::string_view path);

}  // namespace quarnel
