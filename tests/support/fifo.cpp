#include "support/fifo.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace quarnel::testing {

Fifo::Fifo(std::string path, std::string content) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path_);
  writer_ = std::thread([this, content = std::move(content)] {
    // A reader that closes before the write (as a refused FIFO does) would
    // otherwise end the whole test run with SIGPIPE; the write fails instead.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stopping_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
      if (fd < 0) break;
      ssize_t written = ::write(fd, content.data(), content.size());
      (void)written;
      ::close(fd);
    }
    finished_ = true;
  });
}

Fifo::~Fifo() {
  stopping_ = true;
  // A reader of our own lets a waiting writer go on; it stays open until the
  // writer has ended, so a writer about to wait again finds it, and it drains
  // the pipe, so a writer that filled it is not left waiting.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  char drained[4096];
  while (!finished_) {
    while (fd >= 0 && ::read(fd, drained, sizeof drained) > 0) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  writer_.join();
  if (fd >= 0) ::close(fd);
  ::unlink(path_.c_str());
}

}  // namespace quarnel::testing
