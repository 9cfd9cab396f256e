// What the downloaded bytes are, and installing them, without the network.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "updater/install_kind.h"
#include "updater/installer.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;
using namespace quarnel::updater;

// package_format looks only at the leading bytes: the ELF magic, an ar archive whose first member
// is named debian-binary, or one of three zip marks. A debian-binary name inside a path or in a
// later member is unknown, and so is an ELF magic cut to three bytes.
TEST(InstallKind, TheFirstBytesDecide) {
  struct Case {
    std::string bytes;
    PackageFormat format;
  };
  const Case cases[] = {
      {"\x7F" "ELF\x02\x01\x01", PackageFormat::elf},
      {"!<arch>\ndebian-binary   1700000000", PackageFormat::deb},
      {"!<arch>\ncontrol.tar.gz  ", PackageFormat::unknown},  // an ar archive that is no Debian package
      {"!<arch>\nx/debian-binary  ", PackageFormat::unknown},  // the name must be the first member's
      {"!<arch>\ncontrol.tar.gz  0  0  0  100644  4  `\ndebian-binary", PackageFormat::unknown},
      {"PK\x03\x04rest", PackageFormat::zip},
      {"PK\x05\x06", PackageFormat::zip},
      {"PK\x07\x08", PackageFormat::zip},
      {"PK\x01\x02", PackageFormat::unknown},
      {"MZ\x90\x00", PackageFormat::unknown},
      {"\x7F" "EL", PackageFormat::unknown},
      {"", PackageFormat::unknown},
  };
  // Printing the bytes names the failing case.
  for (const Case& c : cases) EXPECT_EQ(package_format(c.bytes), c.format) << c.bytes;
  // installable_of goes further than the format. A script is refused with the format text, and a
  // zip mark followed by garbage fails with the zip reader's error; rfind(prefix, 0) == 0 tests
  // for a prefix.
  EXPECT_EQ(installable_of("#!/bin/sh\n").error(), kInvalidFormatText);
  EXPECT_EQ(installable_of("PK\x03\x04 not really").error().rfind("Zip error: ", 0), 0u);
}

// The install as another user than root, who may write every folder: a child
// process that gives up root first.
TEST(Installer, AFolderTheUserCannotWriteKeepsTheOldProgram) {
  TempDir temp;
  fs::create_directories(temp.path() / "bin");
  std::string program = temp.write("bin/quarnel", "\x7F" "ELF old");
  // Mode 0755 lets the other user read and enter the folders but not create files in them.
  fs::permissions(temp.path(), fs::perms(0755));
  fs::permissions(temp.path() / "bin", fs::perms(0755));
  fs::permissions(program, fs::perms(0755));
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(channel[0]);
    // As root, the child first drops to group and user 65534; setgid comes first because after
    // setuid the process may no longer change its group. Exit code 3 reports that this failed.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    auto installed = install_package(InstallTarget{program, temp.path().string(), "Quarnel"}, "0.5.0", "\x7F" "ELF new");
    std::string text = installed ? "installed" : installed.error();
    // _exit skips gtest's exit handlers in the forked copy; exit code 4 reports a short write to
    // the pipe.
    ssize_t written = ::write(channel[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
  }
  ::close(channel[1]);
  std::string text;
  char buffer[512];
  // Reads until end of file, which comes when the child exits. The parent closed its own write end
  // first, or read would never see the end.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Status 0 means the child dropped root and sent its whole text.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The install fails because it cannot create a temporary file beside the program, so the old
  // bytes and the mode stay as they were.
  EXPECT_EQ(text, "failed to write file " + program + ": could not create a temporary file in " +
                      fs::path(program).parent_path().string() + ": Permission denied (os error 13)");
  EXPECT_EQ(read_text(program), "\x7F" "ELF old");
  EXPECT_EQ(fs::status(program).permissions(), fs::perms(0755));
}

}  // namespace
}  // namespace quarnel::testing
