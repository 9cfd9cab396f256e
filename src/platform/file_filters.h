#pragma once
// The rules a file dialog's name filters follow.

#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"

namespace quarnel {

// "*.[cC][sS][vV]": GTK's glob patterns match letter case exactly; ours do not.
std::string case_insensitive_pattern(std::string_view extension);

// A typed name without an extension gets the filter's first one (the chosen
// filter, else the first filter). Names that have one keep it.
std::string with_filter_extension(const std::string& path, const FileFilter* chosen,
                                  const std::vector<FileFilter>& filters);

}  // namespace quarnel
