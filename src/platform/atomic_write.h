#pragma once
// Replacing a file's content without ever leaving a torn or mixed file: the
// bytes go to a new file in the same folder, are flushed to disk, and the new
// file is renamed over the target. On any failure the old file is untouched.

#include <functional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel {

Status write_file_atomically(const std::string& path, std::string_view bytes);

// Writes each piece it is given to the new file; false once one could not be written.
using PieceWriter = std::function<bool(std::string_view)>;
// The new file's bytes made piece by piece by `produce`, which hands them to the
// writer it is given. When it fails (or a piece cannot be written) the old
// file is untouched and the new one removed; its failure is the write's.
Status write_file_atomically(const std::string& path, const std::function<Status(const PieceWriter&)>& produce);

}  // namespace quarnel
