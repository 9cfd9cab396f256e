// The file-system scope: which resolved paths a module command may touch.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "modules/fs_scope.h"
#include "test_support.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

class ScopeTest : public ::testing::Test {
 protected:
  // The scope takes the grant table's fs scope with these two folders as the document and app
  // local data folders; it is constructed before the folders exist on disk.
  ScopeTest()
      : home(temp.path() / "home"),
        documents((home / "Documents").string()),
        local_data((home / ".local/share/com.quarnelwire.app").string()),
        scope(build_permission_grants().fs_scope(), ScopeFolders{documents, local_data}) {
    fs::create_directories(documents);
    fs::create_directories(local_data);
    fs::create_directories(home / "Downloads");
  }

  // The text a check gives: the resolved path, or the refusal.
  std::string check(const std::string& path, FsAccess access = FsAccess::read_write) const {
    auto result = scope.check(path, access);
    // Success and refusal both come back as strings, so a test can compare either one against a
    // single expected text.
    return result ? result.value() : result.error();
  }

  TempDir temp;
  fs::path home;
  std::string documents;
  std::string local_data;
  FsScope scope;
};

TEST_F(ScopeTest, DocumentsAndLocalDataWithEverythingBelow) {
  for (const std::string& path :
       {documents, documents + "/", documents + "/project.qnl", documents + "/Quarnel_Example_Project/Input/a.csv",
        documents + "/./sub/../x.qnl", documents + "//double//slash.qnl", local_data, local_data + "/state.json"}) {
    // The expected answer is the lexically normalised path with a trailing slash dropped, except
    // for the root; for example documents + "/./sub/../x.qnl" becomes documents + "/x.qnl", and
    // "//double//slash.qnl" collapses to single slashes.
    std::string resolved = fs::path(path).lexically_normal().string();
    if (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
    EXPECT_EQ(check(path), resolved) << path;
  }
}

TEST_F(ScopeTest, EverythingElseIsForbidden) {
  const std::string downloads = (home / "Downloads").string();
  // Neighbours whose text starts like an allowed folder ("DocumentsOld", "com.quarnelwire.app2")
  // are refused, so matching goes by whole path components rather than a text prefix; the parents
  // of the allowed folders are refused as well.
  for (const std::string& path :
       {downloads + "/a.csv", (home / "DocumentsOld/a.qnl").string(), home.string(), std::string("/etc/passwd"),
        (home / ".local/share").string(), (home / ".local/share/com.quarnelwire.app2/x").string()}) {
    EXPECT_EQ(check(path), "forbidden path: " + path) << path;
  }
}

TEST_F(ScopeTest, DotDotIsResolvedBeforeTheCheck) {
  const std::string escape = documents + "/../Downloads/secret.txt";
  // The refusal names the resolved path, not the text passed in, so ".." is collapsed before
  // matching and a path cannot climb out of Documents.
  EXPECT_EQ(check(escape), "forbidden path: " + (home / "Downloads/secret.txt").string());
  // "missing" does not exist, yet its ".." is still resolved, so the components need not exist for
  // this resolution.
  EXPECT_EQ(check(documents + "/missing/../../.bashrc"), "forbidden path: " + (home / ".bashrc").string());
}

TEST_F(ScopeTest, SymbolicLinkLeadingOutsideIsForbidden) {
  fs::create_directory_symlink(home / "Downloads", fs::path(documents) / "escape");
  fs::create_symlink("/etc/hostname", fs::path(documents) / "hostname");
  // An existing link is followed: through "escape" the path lands in Downloads and the refusal
  // names that target; "new.qnl" itself need not exist, only the link before it.
  EXPECT_EQ(check(documents + "/escape/new.qnl"), "forbidden path: " + (home / "Downloads/new.qnl").string());
  EXPECT_EQ(check(documents + "/hostname"), "forbidden path: /etc/hostname");
  // A link whose target is missing: the link's own name is what is touched.
  fs::create_symlink(home / "Downloads/missing", fs::path(documents) / "dangling");
  // A dangling link is not followed, so the check sees the link's own path inside Documents and
  // allows it.
  EXPECT_EQ(check(documents + "/dangling"), documents + "/dangling");
  // The ".." cancels "escape" before the link is followed; following the link first would give
  // home/x.qnl, which is refused.
  EXPECT_EQ(check(documents + "/escape/../x.qnl"), documents + "/x.qnl");
}

TEST_F(ScopeTest, DocumentsThatIsItselfALinkStillHoldsItsFiles) {
  fs::create_directories(temp.path() / "data/Docs");
  fs::path linked_home = temp.path() / "linked";
  fs::create_directories(linked_home);
  fs::create_directory_symlink(temp.path() / "data/Docs", linked_home / "Documents");
  // Here the Documents folder is itself a link; the answer is the path under data/Docs, so the
  // allowed folders are resolved too before comparing, or the resolved file would fall outside
  // them.
  FsScope linked(build_permission_grants().fs_scope(), ScopeFolders{(linked_home / "Documents").string(), local_data});
  auto result = linked.check((linked_home / "Documents/a.qnl").string(), FsAccess::read_write);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result.value(), (temp.path() / "data/Docs/a.qnl").string());
}

TEST_F(ScopeTest, PickedFileIsAllowedItsSiblingIsNot) {
  const std::string picked = (home / "Downloads/netlist.csv").string();
  const std::string sibling = (home / "Downloads/other.csv").string();
  EXPECT_EQ(check(picked), "forbidden path: " + picked);
  // allow_picked grants one exact path; its sibling in the same folder stays refused for every
  // access kind.
  scope.allow_picked(picked);
  EXPECT_EQ(check(picked), picked);
  EXPECT_EQ(check(picked, FsAccess::exists), picked);
  EXPECT_EQ(check(sibling), "forbidden path: " + sibling);
  EXPECT_EQ(check(sibling, FsAccess::exists), "forbidden path: " + sibling);
}

TEST_F(ScopeTest, PickedFilesFolderIsOpenToExistsOnly) {
  const std::string folder = (home / "Downloads").string();
  scope.allow_picked(folder + "/netlist.csv");
  // After a pick, the folder holding the file answers FsAccess::exists, with or without a trailing
  // slash, but is refused read_write.
  EXPECT_EQ(check(folder, FsAccess::exists), folder);
  EXPECT_EQ(check(folder + "/", FsAccess::exists), folder);
  EXPECT_EQ(check(folder), "forbidden path: " + folder);
  // Only the folder that directly holds the file, not its parents.
  EXPECT_EQ(check(home.string(), FsAccess::exists), "forbidden path: " + home.string());
}

TEST_F(ScopeTest, PickedPathIsKeptResolved) {
  fs::create_directory_symlink(home / "Downloads", home / "dl");
  // The picked path is kept after resolving "." and the "dl" link, so the real path and the link
  // path both meet the same grant, and the answer is always the real path.
  scope.allow_picked((home / "dl/./netlist.csv").string());
  const std::string real = (home / "Downloads/netlist.csv").string();
  EXPECT_EQ(check(real), real);
  EXPECT_EQ(check((home / "dl/netlist.csv").string()), real);
}

TEST_F(ScopeTest, NulByteIsForbidden) {
  std::string path = documents + "/..";
  path += '\0';
  path += "x";
  // Only the refusal prefix is checked, not the text after it; a NUL inside the string is refused
  // rather than cutting the path at that byte.
  EXPECT_EQ(check(path).rfind("forbidden path: ", 0), 0u);
}

TEST_F(ScopeTest, RelativePathsAreTakenFromTheWorkingFolder) {
  fs::path before = fs::current_path();
  // The working folder belongs to the whole process and is restored at the end; relative paths are
  // joined to it before the check, so "../a.qnl" lands in home and is refused.
  fs::current_path(documents);
  EXPECT_EQ(check("sub/a.qnl"), documents + "/sub/a.qnl");
  EXPECT_EQ(check("../a.qnl"), "forbidden path: " + (home / "a.qnl").string());
  fs::current_path(before);
}

// Paths the system would refuse get its text; one such path of 40,000
// components once froze the window in the scope check.
TEST_F(ScopeTest, PathsBeyondTheSystemLimitsAreRefusedWithItsText) {
  const std::string too_long = "File name too long (os error 36)";
  const std::string prefix = documents + "/";
  // Components of 200 bytes, filled up to an exact total length.
  auto path_of_length = [&](std::size_t length) {
    std::string path = prefix;
    while (path.size() < length) {
      // Each pass appends up to 200 'c' bytes, then a slash if still short; a slash that lands on
      // the last byte is turned into 'c'. For a 30-byte prefix and length 235: 200 bytes reach
      // 230, the slash makes 231, then 4 more reach 235.
      const std::size_t room = length - path.size();
      path.append(std::string(std::min<std::size_t>(room, 200), 'c'));
      if (path.size() < length) path.push_back('/');
    }
    if (path.back() == '/') path.back() = 'c';
    return path;
  };
  std::string many_components = prefix;
  // 40,000 "a/" components add 80,000 bytes, far past PATH_MAX, so this path is refused by length.
  for (int i = 0; i < 40000; ++i) many_components += "a/";
  struct Case {
    std::string path;
    std::string expected;
  };
  // The boundaries: a total of PATH_MAX - 1 bytes passes and PATH_MAX fails; one component of
  // NAME_MAX bytes passes and NAME_MAX + 1 fails, even when that component is not the last.
  for (const Case& c : {Case{path_of_length(PATH_MAX - 1), path_of_length(PATH_MAX - 1)},
                        Case{path_of_length(PATH_MAX), too_long}, Case{many_components, too_long},
                        Case{prefix + std::string(NAME_MAX, 'n'), prefix + std::string(NAME_MAX, 'n')},
                        Case{prefix + std::string(NAME_MAX + 1, 'n'), too_long},
                        Case{prefix + std::string(NAME_MAX + 1, 'n') + "/a", too_long}}) {
    EXPECT_EQ(check(c.path), c.expected) << c.path.size() << " bytes";
  }
}

}  // namespace
}  // namespace quarnel::testing
