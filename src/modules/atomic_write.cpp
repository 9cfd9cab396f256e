/*
 * Replaces a file in one step. It writes a uniquely named hidden temporary in the same folder,
 * fsyncs it, renames it over the target and then syncs the folder. On every early return, TempFile
 * closes and unlinks the temporary; keep() stops that only after the rename has succeeded. Errors
 * come back as a Status with the path and the OS error text.
 */
#include "modules/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/os_error.h"
#include "platform/random.h"

namespace quarnel {

namespace {

Error write_error(const std::string& path, int error_number) {
  return failure("failed to write file " + path + ": " + os_error_text(error_number));
}

class TempFile {
 public:
  // Each writer gets its own name, so two saves of one path never share a file.
  static int create(const std::string& folder, const std::string& name, std::string& temp_path) {
    // Tries up to 16 random names. Only a name clash retries; any other open error returns at
    // once. After 16 clashes the result is -1 with errno still EEXIST, which the caller reports.
    for (int attempt = 0; attempt < 16; ++attempt) {
      // For example, "/data/notes.txt" gives "/data/.notes.txt.<random>.tmp", in the same folder
      // so that the rename stays within one file system.
      temp_path = folder + "/." + name + "." + std::to_string(random_u32()) + ".tmp";
      int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
  }

  TempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // Sets fd_ to -1 even when close fails, so the destructor never closes the descriptor a second
  // time.
  int close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }
  void keep() { kept_ = true; }

 private:
  std::string path_;
  int fd_;
  bool kept_ = false;
};

// Loops because write may take only part of the bytes, and retries on EINTR. Returns 0 on success
// or the errno of the failed write.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Syncs the folder so the rename itself is durable. Any failure here is ignored.
void sync_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

Status write_file_atomically(const std::string& path, std::string_view bytes) {
  std::filesystem::path target(path);
  std::string folder = target.parent_path().string();
  // A bare name such as "out.txt" has no parent, so the temporary goes in the current folder.
  if (folder.empty()) folder = ".";
  std::string name = target.filename().string();
  // A path that ends in a slash has an empty file name and is reported as a directory.
  if (name.empty()) return write_error(path, EISDIR);

  std::string temp_path;
  int fd = TempFile::create(folder, name, temp_path);
  if (fd < 0) return write_error(path, errno);
  TempFile temp(temp_path, fd);

  // A replaced file keeps its permissions; a new one gets the usual 0666 less umask.
  struct stat existing;
  if (::stat(path.c_str(), &existing) == 0) {
    // Returning here removes the temporary already created, through TempFile's destructor.
    if (S_ISDIR(existing.st_mode)) return write_error(path, EISDIR);
    ::fchmod(temp.fd(), existing.st_mode & 07777);
  }

  if (int error = write_all(temp.fd(), bytes)) return write_error(path, error);
  // Synced before the rename, so the target name is not switched to a file whose data is not yet
  // on disk.
  if (::fsync(temp.fd()) != 0) return write_error(path, errno);
  if (temp.close() != 0) return write_error(path, errno);
  if (::rename(temp.path().c_str(), path.c_str()) != 0) return write_error(path, errno);
  temp.keep();
  sync_folder(folder);
  return success();
}

}  // namespace quarnel
