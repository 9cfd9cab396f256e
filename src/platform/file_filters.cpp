/*
 * Turns a filter's extensions into glob patterns that ignore letter case for GTK, and gives a
 * typed save name the extension of the chosen filter when it has none.
 */
#include "platform/file_filters.h"

#include <cctype>
#include <filesystem>

namespace quarnel {

// Each letter becomes a bracketed pair of its two cases, so "csv" gives "*.[cC][sS][vV]" and "mp3"
// gives "*.[mM][pP]3".
std::string case_insensitive_pattern(std::string_view extension) {
  std::string pattern = "*.";
  for (unsigned char c : extension) {
    if (std::isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(c));
      pattern += static_cast<char>(std::toupper(c));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']') {
      // A glob character of its own is matched literally.
      pattern += '[';
      pattern += static_cast<char>(c);
      pattern += ']';
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

std::string with_filter_extension(const std::string& path, const FileFilter* chosen,
                                  const std::vector<FileFilter>& filters) {
  // With no chosen filter and no filters at all, or a filter listing no extensions, the path comes
  // back unchanged.
  const FileFilter* filter = chosen ? chosen : (filters.empty() ? nullptr : &filters.front());
  if (!filter || filter->extensions.empty()) return path;
  const std::string& extension = filter->extensions.front();
  if (extension.empty() || extension == "*") return path;
  std::string name = std::filesystem::path(path).filename().string();
  // ".qnl" alone is a name without an extension, as is "name.".
  auto dot = name.rfind('.');
  // A dot at the start or end does not count as an extension: "data.csv" stays as it is, "data"
  // and ".qnl" gain ".csv", and "data." gains only "csv".
  if (dot != std::string::npos && dot != 0 && dot + 1 < name.size()) return path;
  if (!name.empty() && name.back() == '.') return path + extension;
  return path + "." + extension;
}

}  // namespace quarnel
