#pragma once
// A FIFO whose writer sends `content` to every reader that opens it, one
// after the other. A reader that waits for a writer gets the content; one
// that refuses the FIFO leaves the writer waiting for the next, until the
// destructor lets it go: neither kind of reader makes the test hang.

#include <atomic>
#include <string>
#include <thread>

namespace quarnel::testing {

class Fifo {
 public:
  Fifo(std::string path, std::string content);
  ~Fifo();
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> finished_{false};
  std::thread writer_;
};

}  // namespace quarnel::testing
