#pragma once
// The file-system module: every path passes the scope first and the module
// then works on the path it checked.

#include "modules/module_context.h"

namespace quarnel {

void fs_exists(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void fs_mkdir(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void fs_read_text_file(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void fs_write_text_file(ModuleContext&, std::string_view, const CommandCall&, const Reply&);
void fs_write_file(ModuleContext&, std::string_view, const CommandCall&, const Reply&);

// UTF-8 text of a file's bytes: a leading byte-order mark skipped, invalid bytes replaced.
std::string decode_text(std::string bytes);

}  // namespace quarnel
