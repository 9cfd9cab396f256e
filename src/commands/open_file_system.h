#pragma once
// `open_file_system`: opens a file the program has just written with the
// program the desktop associates with its type, without waiting for it.

#include <string_view>

#include "common/result.h"

namespace quarnel {

Status open_file_system(std::string_view path);

}  // namespace quarnel
