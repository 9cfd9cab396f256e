#pragma once
// Replacing a file's content without ever leaving a torn or mixed file: the
// bytes go to a new file in the same folder, are flushed to disk, and the new
// file is renamed over the target. On any failure the old file is untouched.

#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel {

Status write_file_atomically(const std::string& path, std::string_view bytes);

}  // namespace quarnel
