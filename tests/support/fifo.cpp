#include "support/fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace quarnel::testing {

Fifo::Fifo(std::string path, std::string content) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
  writer_ = std::thread([this, content = std::move(content)] {
    while (!stopping_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
      if (fd < 0) return;
      ssize_t written = ::write(fd, content.data(), content.size());
      (void)written;
      ::close(fd);
    }
  });
}

Fifo::~Fifo() {
  stopping_ = true;
  // A reader of our own lets a waiting writer go on; it stays open until the
  // writer has ended, so a writer about to wait again finds it.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer_.join();
  if (fd >= 0) ::close(fd);
  ::unlink(path_.c_str());
}

}  // namespace quarnel::testing
