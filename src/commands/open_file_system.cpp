/*
 * Hands the path to the platform's default-program opener and returns its status unchanged.
 */
#include "commands/open_file_system.h"

#include "platform/open_default.h"

namespace quarnel {

Status open_file_system(std::string_view path) { return open_with_default_program(path); }

}  // namespace quarnel
