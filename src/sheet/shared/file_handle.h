// A read-only file descriptor that closes itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "common/result.h"

namespace quarnel::sheet {

// "Not a regular file"
std::string not_a_regular_file_text();

class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

  // Opens a regular file for reading only, without locking. Errors:
  // "<description> (os error N)"; a FIFO, device or socket gives
  // not_a_regular_file_text() at once instead of waiting.
  static Result<FileHandle> open_read_only(std::string_view path);

  // Reads up to `size` bytes (0 at the end of the file), or the OS error text.
  Result<std::size_t> read(char* buffer, std::size_t size) const;
  // Reads up to `size` bytes at `offset`; fewer only at the end of the file.
  Result<std::size_t> read_at(char* buffer, std::size_t size, off_t offset) const;

 private:
  int fd_ = -1;
};

}  // namespace quarnel::sheet
