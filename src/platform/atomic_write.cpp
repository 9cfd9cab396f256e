#include "platform/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "sheet/shared/os_error.h"
#include "common/random.h"
#include "platform/unique_fd.h"

namespace quarnel {

namespace {

Error write_error(const std::string& path, int error_number) {
  return failure("failed to write file " + path + ": " + sheet::os_error_text(error_number));
}

// A folder that exists but takes no new file (a read-only or special file
// system) would otherwise read as if the target's folder were missing.
Error temp_file_error(const std::string& path, const std::string& folder, int error_number) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return write_error(path, error_number);
  return failure("failed to write file " + path + ": could not create a temporary file in " + folder + ": " +
                 sheet::os_error_text(error_number));
}

// A new file beside the target; removed again unless it was renamed into place.
class TempFile {
 public:
  // Each writer gets its own name, so two saves of one path never share a file.
  static std::optional<TempFile> create(const std::string& folder, const std::string& name) {
    // "." + base + "." + up to 10 digits + ".tmp" must fit the system's name
    // limit, or a target with a long name could never be written: the random
    // number makes the name unique, so the base may be cut short.
    static constexpr std::size_t kAddedBytes = 16;
    const std::string base = name.substr(0, NAME_MAX - kAddedBytes);
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string path = folder + "/." + base + "." + std::to_string(random_u32()) + ".tmp";
      UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (fd) return TempFile(std::move(path), std::move(fd));
      if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
  }

  TempFile(TempFile&& other) noexcept
      : path_(std::move(other.path_)), fd_(std::move(other.fd_)), kept_(std::exchange(other.kept_, true)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile() {
    fd_.close();
    if (!kept_) ::unlink(path_.c_str());
  }

  UniqueFd& fd() { return fd_; }
  const std::string& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  TempFile(std::string path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

  std::string path_;
  UniqueFd fd_;
  bool kept_ = false;
};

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

void sync_folder(const std::string& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

}  // namespace

Status write_file_atomically(const std::string& path, std::string_view bytes) {
  return write_file_atomically(path, [bytes](const PieceWriter& write) {
    write(bytes);
    return success();
  });
}

Status write_file_atomically(const std::string& path, const std::function<Status(const PieceWriter&)>& produce) {
  std::filesystem::path target(path);
  std::string folder = target.parent_path().string();
  if (folder.empty()) folder = ".";
  std::string name = target.filename().string();
  if (name.empty()) return write_error(path, EISDIR);

  std::optional<TempFile> created = TempFile::create(folder, name);
  if (!created) return temp_file_error(path, folder, errno);
  TempFile& temp = *created;

  // A replaced file keeps its permissions; a new one gets the usual 0666 less umask.
  struct stat existing;
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return write_error(path, EISDIR);
    ::fchmod(temp.fd().get(), existing.st_mode & 07777);
  }

  int error = 0;
  Status produced = produce([&](std::string_view piece) {
    if (error == 0) error = write_all(temp.fd().get(), piece);
    return error == 0;
  });
  if (error) return write_error(path, error);
  if (!produced) return produced;
  if (::fsync(temp.fd().get()) != 0) return write_error(path, errno);
  if (temp.fd().close() != 0) return write_error(path, errno);
  if (::rename(temp.path().c_str(), path.c_str()) != 0) return write_error(path, errno);
  temp.keep();
  sync_folder(folder);
  return success();
}

}  // namespace quarnel
