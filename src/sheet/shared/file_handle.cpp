/*
 * Owns one read-only file descriptor and reads from it. open_read_only opens without blocking,
 * checks through the open descriptor that it names a regular file, then turns blocking mode back
 * on. read and read_at retry interrupted calls and return the OS error text for any other failure.
 */
#include "sheet/shared/file_handle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

#include "sheet/shared/os_error.h"

namespace quarnel::sheet {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    // The own descriptor is closed before the other's is taken; without the self check, release
    // would hand back the descriptor just closed.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

Result<FileHandle> FileHandle::open_read_only(std::string_view path) {
  // A NUL inside the path would silently name another file.
  if (path.find('\0') != std::string_view::npos) return Error{os_error_text(EINVAL)};
  // open needs a NUL-terminated copy of the path.
  const std::string terminated(path);
  // Without O_NONBLOCK opening a FIFO waits for a writer, for ever if none comes.
  FileHandle file(::open(terminated.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return Error{os_error_text(errno)};
  struct stat info;
  // fstat on the descriptor checks the very file that was opened, not whatever the path names
  // later.
  if (::fstat(file.get(), &info) != 0) return Error{os_error_text(errno)};
  if (S_ISDIR(info.st_mode)) return Error{os_error_text(EISDIR)};
  if (!S_ISREG(info.st_mode)) return Error{not_a_regular_file_text()};
  const int flags = ::fcntl(file.get(), F_GETFL);
  // From here the file is known to be regular; clearing O_NONBLOCK gives later reads their normal
  // blocking behaviour.
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return Error{os_error_text(errno)};
  return file;
}

std::string not_a_regular_file_text() { return "Not a regular file"; }

Result<std::size_t> FileHandle::read(char* buffer, std::size_t size) const {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    // EINTR retries the call; a short count is returned as it is.
    if (errno != EINTR) return Error{os_error_text(errno)};
  }
}

Result<std::size_t> FileHandle::read_at(char* buffer, std::size_t size, off_t offset) const {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd_, buffer + done, size - done, offset + static_cast<off_t>(done));
    // End of file: a request for 100 bytes with 60 bytes left returns 60.
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{os_error_text(errno)};
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace quarnel::sheet
