// Whole-file writes: the old content survives any failure, and concurrent
// saves of one path never mix.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/atomic_write.h"
#include "test_support.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;

std::size_t entries_in(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// The file-size limit makes a write stop after 4 KiB with EFBIG.
Status under_a_4_kib_file_limit(const std::function<Status()>& write) {
  struct rlimit saved;
  if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return failure("no file-size limit to set");
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return failure("no file-size limit to set");
  Status written = write();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  return written;
}

TEST(AtomicWrite, ReplacesTheContentAndKeepsPermissions) {
  TempDir temp;
  const std::string file = temp / "a.qnl";
  write_text(file, "old content that is longer");
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(write_file_atomically(file, "new"));
  EXPECT_EQ(read_text(file), "new");
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entries_in(temp.path()), 1u);
}

TEST(AtomicWrite, AFailureHalfWayLeavesTheOldContent) {
  TempDir temp;
  const std::string file = temp / "report.pdf";
  write_text(file, "the old report");
  Status written = under_a_4_kib_file_limit([&] { return write_file_atomically(file, std::string(100000, 'x')); });

  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "failed to write file " + file + ": File too large (os error 27)");
  EXPECT_EQ(read_text(file), "the old report");
  EXPECT_EQ(entries_in(temp.path()), 1u) << "the temporary file is removed";
}

// Pieces made while the file is written: the producer's refusal, or a piece
// that cannot be written, leaves the old content and no temporary file.
TEST(AtomicWrite, APieceByPieceWriteEndsWholeOrNotAtAll) {
  TempDir temp;
  const std::string file = temp / "p.qnl";
  write_text(file, "the old project");
  auto pieces = [](int count, Status end) {
    return [count, end](const PieceWriter& write) -> Status {
      for (int i = 0; i < count; ++i) {
        if (!write(std::string(3000, static_cast<char>('a' + i)))) return failure("the writer stopped");
      }
      return end;
    };
  };
  ASSERT_TRUE(write_file_atomically(file, pieces(3, success())));
  EXPECT_EQ(read_text(file), std::string(3000, 'a') + std::string(3000, 'b') + std::string(3000, 'c'));

  write_text(file, "the old project");
  Status refused = write_file_atomically(file, pieces(2, failure("the text is not compact JSON")));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "the text is not compact JSON");
  EXPECT_EQ(read_text(file), "the old project");
  EXPECT_EQ(entries_in(temp.path()), 1u);

  // The second piece passes the file-size limit: the writer says so and the write's error wins.
  Status written = under_a_4_kib_file_limit([&] { return write_file_atomically(file, pieces(3, success())); });
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "failed to write file " + file + ": File too large (os error 27)");
  EXPECT_EQ(read_text(file), "the old project");
  EXPECT_EQ(entries_in(temp.path()), 1u);
}

TEST(AtomicWrite, FailuresSayWhy) {
  TempDir temp;
  const std::string in_missing = temp / "no/such/folder/a.qnl";
  Status missing = write_file_atomically(in_missing, "x");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "failed to write file " + in_missing + ": No such file or directory (os error 2)");

  fs::create_directory(temp.path() / "folder");
  const std::string folder = temp / "folder";
  Status onto_folder = write_file_atomically(folder, "x");
  ASSERT_FALSE(onto_folder);
  EXPECT_EQ(onto_folder.error(), "failed to write file " + folder + ": Is a directory (os error 21)");
  EXPECT_TRUE(fs::is_empty(temp.path() / "folder"));

  // The folder exists, but its file system takes no new file: the text says
  // which step failed.
  Status in_proc = write_file_atomically("/proc/a.qnl", "x");
  ASSERT_FALSE(in_proc);
  EXPECT_EQ(in_proc.error(),
            "failed to write file /proc/a.qnl: could not create a temporary file in /proc: No such file or directory "
            "(os error 2)");
}

TEST(AtomicWrite, ConcurrentSavesOfOnePathLeaveOneWholeContent) {
  TempDir temp;
  const std::string file = temp / "shared.qnl";
  const std::string a(200000, 'a');
  const std::string b(300000, 'b');
  std::thread first([&] {
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(write_file_atomically(file, a));
  });
  std::thread second([&] {
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(write_file_atomically(file, b));
  });
  first.join();
  second.join();
  std::string content = read_text(file);
  EXPECT_TRUE(content == a || content == b) << "mixed content of " << content.size() << " bytes";
  EXPECT_EQ(entries_in(temp.path()), 1u);
}

// The temporary name adds bytes to the target's name; a target whose name is
// near the system's limit must still be saved.
TEST(AtomicWrite, NamesUpToTheSystemLimitAreSaved) {
  TempDir temp;
  for (std::size_t length : {1u, 239u, 240u, 254u, 255u}) {
    const std::string file = temp / std::string(length, 'n');
    ASSERT_TRUE(write_file_atomically(file, "first")) << length;
    Status replaced = write_file_atomically(file, "second");
    ASSERT_TRUE(replaced) << length << ": " << replaced.error();
    EXPECT_EQ(read_text(file), "second") << length;
    fs::remove(file);
    EXPECT_EQ(entries_in(temp.path()), 0u) << length;
  }
  const std::string too_long = temp / std::string(256, 'n');
  Status refused = write_file_atomically(too_long, "x");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "failed to write file " + too_long + ": File name too long (os error 36)");
  EXPECT_EQ(entries_in(temp.path()), 0u);
}

}  // namespace
}  // namespace quarnel::testing
