#include "modules/fs_scope.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "sheet/shared/os_error.h"

namespace quarnel {

namespace fs = std::filesystem;

namespace {

std::string without_trailing_separator(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string parent_folder(const std::string& resolved) {
  return without_trailing_separator(fs::path(resolved).parent_path().string());
}

}  // namespace

std::string resolve_path(std::string_view path) {
  std::error_code ec;
  fs::path absolute(path);
  if (absolute.is_relative()) absolute = fs::current_path(ec) / absolute;
  // Lexical first: no ".." is left for a symbolic link to reinterpret later.
  std::string normal = without_trailing_separator(absolute.lexically_normal().string());

  // The longest part that exists gets its links resolved; the rest (which
  // does not exist, so holds no link) is appended as it is. The parts are
  // tried in place by moving the end of one text, so the work stays linear in
  // the number of components.
  std::size_t end = normal.size();
  struct stat info;
  while (end > 1) {
    const char saved = normal[end];  // the terminating NUL when end == size()
    normal[end] = '\0';
    const bool exists = ::stat(normal.c_str(), &info) == 0;
    normal[end] = saved;
    if (exists) break;
    const std::size_t slash = normal.rfind('/', end - 1);
    end = slash == std::string::npos || slash == 0 ? 1 : slash;
  }
  const std::string existing = normal.substr(0, end);
  std::string_view rest = std::string_view(normal).substr(end);
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  std::string real = fs::canonical(existing, ec).string();
  if (ec) real = existing;
  if (rest.empty()) return without_trailing_separator(fs::path(real).lexically_normal().string());
  if (real.empty() || real.back() != '/') real.push_back('/');
  real.append(rest);
  return without_trailing_separator(fs::path(real).lexically_normal().string());
}

Status within_name_limits(std::string_view path) {
  // PATH_MAX counts the terminating NUL.
  if (path.size() >= PATH_MAX) return failure(sheet::os_error_text(ENAMETOOLONG));
  std::size_t component = 0;
  for (char c : path) {
    component = c == '/' ? 0 : component + 1;
    if (component > NAME_MAX) return failure(sheet::os_error_text(ENAMETOOLONG));
  }
  return success();
}

std::string forbidden_text(std::string_view path) {
  std::string text = "forbidden path: ";
  text.append(path);
  return text;
}

FsScope::FsScope(const ScopePatterns& patterns, ScopeFolders folders)
    : allow_(expand(patterns.allow, folders)), deny_(expand(patterns.deny, folders)) {}

std::vector<FsScope::Pattern> FsScope::expand(const std::vector<std::string>& patterns,
                                              const ScopeFolders& folders) {
  std::vector<Pattern> expanded;
  for (std::string text : patterns) {
    Pattern pattern;
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, "/**") == 0) {
      pattern.below = true;
      text.resize(text.size() - 3);
    }
    for (const auto& [name, folder] : {std::pair{std::string_view("$DOCUMENT"), &folders.document},
                                       std::pair{std::string_view("$APPLOCALDATA"), &folders.app_local_data}}) {
      if (text.rfind(name, 0) == 0) text.replace(0, name.size(), *folder);
    }
    pattern.folder = std::move(text);
    expanded.push_back(std::move(pattern));
  }
  return expanded;
}

bool FsScope::matches(const std::vector<Pattern>& patterns, const std::string& resolved) {
  return std::any_of(patterns.begin(), patterns.end(), [&](const Pattern& pattern) {
    if (pattern.folder.empty()) return false;
    // The folders are resolved like the path: a Documents folder that is itself
    // a link to another disk still holds its files.
    std::string folder = resolve_path(pattern.folder);
    if (!pattern.below) return resolved == folder;
    if (folder == "/") return resolved.size() > 1;
    return resolved.size() > folder.size() + 1 && resolved.compare(0, folder.size(), folder) == 0 &&
           resolved[folder.size()] == '/';
  });
}

Result<std::string> FsScope::check(std::string_view path, FsAccess access) const {
  // A NUL byte would cut the path short where the system reads it.
  if (path.find('\0') != std::string_view::npos) return failure(forbidden_text(path));
  // What the system would refuse anyway: refused before any work on it.
  if (auto fits = within_name_limits(path); !fits) return failure(fits.error());
  std::string resolved = resolve_path(path);
  auto listed = [&](const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), resolved) != list.end();
  };
  bool allowed = matches(allow_, resolved) || listed(picked_files_) ||
                 (access == FsAccess::exists && listed(picked_folders_));
  if (!allowed || matches(deny_, resolved)) return failure(forbidden_text(resolved));
  return resolved;
}

void FsScope::allow_picked(std::string_view path) {
  std::string resolved = resolve_path(path);
  std::string folder = parent_folder(resolved);
  if (std::find(picked_files_.begin(), picked_files_.end(), resolved) == picked_files_.end()) {
    picked_files_.push_back(resolved);
  }
  if (std::find(picked_folders_.begin(), picked_folders_.end(), folder) == picked_folders_.end()) {
    picked_folders_.push_back(folder);
  }
}

}  // namespace quarnel
