// Fuzz inputs become files the reader can open by path: an anonymous
// in-memory file reached through /proc/self/fd.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/result.h"
#include "sheet/shared/utf8.h"

class FuzzFile {
 public:
  FuzzFile(const std::uint8_t* data, std::size_t size) : fd_(memfd_create("quarnel-fuzz", MFD_CLOEXEC)) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < size) {
      const ssize_t n = write(fd_, data + done, size - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  ~FuzzFile() {
    if (fd_ >= 0) close(fd_);
  }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

// A reply is always one JSON array of valid UTF-8; anything else is a finding.
inline void check_reply(const quarnel::Result<std::string>& result) {
  if (!result.ok()) return;
  const std::string& json = result.value();
  if (json.size() < 2 || json.front() != '[' || json.back() != ']' || !quarnel::sheet::is_valid_utf8(json))
    __builtin_trap();
}
