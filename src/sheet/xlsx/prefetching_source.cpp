/*
 * Runs one producer thread that fills blocks from the inner source, at most kBlocksAhead ahead,
 * and hands them to read() through a queue guarded by one mutex and one condition variable.
 * Emptied blocks go back through spare_ for reuse. The end, or the inner error, is signalled
 * through finished_ only after the last filled block is queued, so the consumer gets all data
 * first.
 */
#include "sheet/xlsx/prefetching_source.h"

#include <cstring>
#include <new>
#include <system_error>

namespace quarnel::sheet {

PrefetchingSource::PrefetchingSource(std::unique_ptr<ByteSource> inner) : inner_(std::move(inner)) {
  try {
    thread_ = std::thread([this] { produce(); });
  } catch (const std::system_error&) {
    // No thread: read() reads the inner source itself.
  }
}

PrefetchingSource::~PrefetchingSource() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The producer only waits between blocks, so a destructor called while a block is being read
  // waits until that block is filled.
  changed_.notify_all();
  thread_.join();
}

void PrefetchingSource::produce() {
  try {
    produce_blocks();
  } catch (const std::bad_alloc&) {
    // An exception leaving the thread would end the process.
    {
      std::lock_guard lock(mutex_);
      error_ = Error{"Out of memory"};
      finished_ = true;
    }
    changed_.notify_all();
  }
}

void PrefetchingSource::produce_blocks() {
  for (;;) {
    std::string block;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || ready_.size() < kBlocksAhead; });
      if (stopping_) return;
      if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    block.resize(kBlockBytes);
    std::size_t filled = 0;
    std::optional<Error> error;
    bool ended = false;
    // Inner reads may be short, so the block is filled until full, at the end or on an error.
    while (filled < kBlockBytes) {
      auto n = inner_->read(block.data() + filled, kBlockBytes - filled);
      if (!n) {
        error = n.take_error();
        break;
      }
      if (*n == 0) {
        ended = true;
        break;
      }
      filled += *n;
    }
    block.resize(filled);
    {
      std::lock_guard lock(mutex_);
      // An empty block would make read() return 0, which is how the end is reported.
      if (filled != 0) ready_.push_back(std::move(block));
      if (error || ended) {
        error_ = std::move(error);
        finished_ = true;
      }
    }
    changed_.notify_all();
    if (error || ended) return;
  }
}

Result<std::size_t> PrefetchingSource::read(char* buffer, std::size_t size) {
  if (!thread_.joinable()) return inner_->read(buffer, size);
  if (current_position_ == current_.size()) {
    std::unique_lock lock(mutex_);
    if (!current_.empty()) spare_.push_back(std::move(current_));
    changed_.notify_all();
    changed_.wait(lock, [&] { return !ready_.empty() || finished_; });
    if (ready_.empty()) {
      current_.clear();
      current_position_ = 0;
      if (error_) return *error_;
      return std::size_t{0};
    }
    current_ = std::move(ready_.front());
    ready_.pop_front();
    current_position_ = 0;
  }
  // A read never spans two blocks, so it may return fewer than size bytes before the end.
  const std::size_t n = std::min(size, current_.size() - current_position_);
  std::memcpy(buffer, current_.data() + current_position_, n);
  current_position_ += n;
  return n;
}

}  // namespace quarnel::sheet
