// The Documents folder as the desktop's user-dirs setting names it. GLib reads
// $HOME and the config folder once per process, so this suite has its own.

#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "platform/user_folders.h"
#include "support/temp_dir.h"

namespace quarnel::testing {
namespace {

TEST(UserFolders, DocumentsThatAreTheHomeOrTheRootFallBack) {
  TempDir temp;
  const std::string home = temp / "home";
  const std::string config = temp / "config";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(config);
  ASSERT_EQ(::setenv("HOME", home.c_str(), 1), 0);
  ASSERT_EQ(::setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
  struct Case {
    std::optional<std::string> setting;  // the value of XDG_DOCUMENTS_DIR, none: no file
    std::string expected;
  };
  const std::string fallback = home + "/Documents";
  for (const Case& c : {Case{std::nullopt, fallback}, Case{"$HOME/", fallback}, Case{"$HOME", fallback},
                        Case{"$HOME/.", fallback}, Case{"/", fallback}, Case{home + "//", fallback},
                        Case{"$HOME/Dokumente", home + "/Dokumente"}, Case{"/srv/docs", "/srv/docs"},
                        Case{"$HOME/home", home + "/home"}}) {
    const std::string file = config + "/user-dirs.dirs";
    std::filesystem::remove(file);
    if (c.setting) std::ofstream(file) << "XDG_DOCUMENTS_DIR=\"" << *c.setting << "\"\n";
    g_reload_user_special_dirs_cache();
    EXPECT_EQ(documents_folder(), c.expected) << c.setting.value_or("(no user-dirs file)");
  }
}

}  // namespace
}  // namespace quarnel::testing
