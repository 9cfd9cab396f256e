#pragma once
// The file-system scope: the Documents folder, the application's local-data
// folder and the files picked in a dialog during this run.

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "modules/permission_grants.h"

namespace quarnel {

struct ScopeFolders {
  std::string document;        // $DOCUMENT
  std::string app_local_data;  // $APPLOCALDATA
};

// What a file-system command does with the path: `exists` may also look at the
// folder that directly holds a picked file (the next dialog starts there).
enum class FsAccess { read_write, exists };

// Absolute (against the working folder), "." and ".." resolved, then symbolic
// links resolved for the part of the path that exists. The module checks and
// then uses this form, so what was checked is what is touched.
std::string resolve_path(std::string_view path);

// A path longer than PATH_MAX or with a component longer than NAME_MAX fails
// with the system's own text, "File name too long (os error 36)".
Status within_name_limits(std::string_view path);

// "forbidden path: <path>"
std::string forbidden_text(std::string_view path);

class FsScope {
 public:
  FsScope(const ScopePatterns& patterns, ScopeFolders folders);

  // The resolved path when allowed, else the "forbidden path" text.
  Result<std::string> check(std::string_view path, FsAccess access) const;

  // A file picked in an open dialog or chosen in a save dialog: allowed as that
  // exact file for the rest of the run.
  void allow_picked(std::string_view path);

 private:
  struct Pattern {
    std::string folder;  // with $DOCUMENT / $APPLOCALDATA put in
    bool below = false;  // "/**": everything inside the folder, not the folder itself
  };
  static std::vector<Pattern> expand(const std::vector<std::string>& patterns, const ScopeFolders& folders);
  static bool matches(const std::vector<Pattern>& patterns, const std::string& resolved);

  std::vector<Pattern> allow_;
  std::vector<Pattern> deny_;
  std::vector<std::string> picked_files_;
  std::vector<std::string> picked_folders_;
};

}  // namespace quarnel
