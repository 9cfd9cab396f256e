// Opening a file with the desktop's default program: the path reaches the
// program as exactly one argument, whatever characters it holds.

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "commands/open_file_system.h"
#include "platform/glib_ptr.h"
#include "platform/open_default.h"
#include "test_support.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

// A desktop whose default program for text files writes its arguments, one a
// line, to a record file.
class DefaultProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    record = temp / "record";
    fs::create_directories(temp.path() / "data/applications");
    fs::create_directories(temp.path() / "config");
    const std::string handler = temp / "handler.sh";
    write_text(handler, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + record + "'\n");
    ::chmod(handler.c_str(), 0755);
    write_text(temp / "data/applications/quarnel-test-viewer.desktop",
               "[Desktop Entry]\nType=Application\nName=Test viewer\nExec=" + handler +
                   " %f\nMimeType=text/plain;\nNoDisplay=true\n");
    write_text(temp / "data/applications/quarnel-test-browser.desktop",
               "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" + handler +
                   " %u\nMimeType=x-scheme-handler/https;\nNoDisplay=true\n");
    write_text(temp / "config/mimeapps.list", "[Default Applications]\ntext/plain=quarnel-test-viewer.desktop\n"
               "x-scheme-handler/https=quarnel-test-browser.desktop\n");
    ::setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (temp / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (temp / "config").c_str(), 1);
  }

  // The record, once the program has written it (it starts on its own).
  std::string wait_for_record(std::size_t lines) const {
    for (int i = 0; i < 200; ++i) {
      std::string text = read_text(record);
      if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return read_text(record);
  }

  TempDir temp;
  std::string record;
};

TEST_F(DefaultProgram, OpensThePathAsExactlyThatFile) {
  const std::string path = temp / "a b&c^d%e<f>g|h;$(touch pwned).txt";
  write_text(path, "hello");
  Status opened = open_file_system(path);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(wait_for_record(1), path + "\n");
  EXPECT_FALSE(fs::exists(temp.path() / "pwned"));
  // A second call is a second, separate request.
  ASSERT_TRUE(open_file_system(path));
  EXPECT_EQ(wait_for_record(2), path + "\n" + path + "\n");
}

TEST_F(DefaultProgram, MissingFileIsTheSystemsError) {
  Status opened = open_file_system(temp / "missing.txt");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "No such file or directory (os error 2)");
  EXPECT_FALSE(open_file_system(""));
}

// Only GIO's codes stand for system error numbers; another domain's code is not one.
TEST(LaunchErrorText, OnlyGioErrorsCarryAnOsErrorNumber) {
  struct Case {
    GQuark domain;
    int code;
    const char* message;
    const char* text;
  };
  const Case cases[] = {
      {G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found\n", "Not found (os error 2)"},
      {G_IO_ERROR, G_IO_ERROR_FAILED, "Failed", "Failed (os error 5)"},
      {G_URI_ERROR, G_URI_ERROR_BAD_PATH, "Invalid path", "Invalid path"},
      {G_SPAWN_ERROR, G_SPAWN_ERROR_TOO_BIG, "Argument list too long", "Argument list too long"},
  };
  for (const Case& c : cases) {
    GErrorPtr error(g_error_new_literal(c.domain, c.code, c.message));
    EXPECT_EQ(launch_error_text(error.get()), c.text) << c.message;
  }
}

// An address longer than one program argument may be: the launcher's own error.
TEST_F(DefaultProgram, AVeryLongAddressFailsWithTheLaunchersOwnText) {
  Status opened = open_uri_with_default_program("https://x.org/" + std::string(3 << 20, 'a'));
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().find("(os error"), std::string::npos) << opened.error().substr(0, 200);
}

}  // namespace
}  // namespace quarnel::testing
