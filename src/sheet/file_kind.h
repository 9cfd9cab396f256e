// Which reader a path goes to, decided from its file name alone (before the
// file is opened).
#pragma once

#include <optional>
#include <string_view>

namespace quarnel::sheet {

enum class FileKind { Csv, Workbook, Unsupported };

// The last component of `path` (separators "/" and "\\", trailing ones
// ignored); none when the path ends in a root, a drive or "..".
std::optional<std::string_view> file_name_of(std::string_view path);

// The text after the last "." of the file name, as written; empty when there
// is no file name, no ".", or the only leading "." (".csv" has none).
std::string_view extension_of(std::string_view path);

FileKind file_kind_of_extension(std::string_view extension);

}  // namespace quarnel::sheet
