#include "support/fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace quarnel::testing {

Fifo::Fifo(std::string path, std::string content) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
  writer_ = std::thread([path = path_, content = std::move(content)] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
    if (fd < 0) return;
    ssize_t written = ::write(fd, content.data(), content.size());
    (void)written;
    ::close(fd);
  });
}

Fifo::~Fifo() {
  // Lets a writer that still waits go on; what it writes is dropped.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer_.join();
  if (fd >= 0) ::close(fd);
  ::unlink(path_.c_str());
}

}  // namespace quarnel::testing
