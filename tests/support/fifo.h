#pragma once
// A FIFO whose writer sends `content` once a reader opens it. A reader that
// waits for a writer gets the content; one that refuses the FIFO leaves the
// writer waiting until the destructor opens the FIFO itself, so neither kind
// of reader makes the test hang.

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
  std::thread writer_;
};

}  // namespace quarnel::testing
