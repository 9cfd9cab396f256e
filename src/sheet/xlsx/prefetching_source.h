// Reads a slow source (inflating a zip part) on a thread of its own, a few
// blocks ahead of the consumer, so that inflating and parsing overlap.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sheet/xlsx/xml_reader.h"

namespace quarnel::sheet {

class PrefetchingSource final : public ByteSource {
 public:
  // Falls back to reading `inner` directly when no thread can be started.
  explicit PrefetchingSource(std::unique_ptr<ByteSource> inner);
  ~PrefetchingSource() override;
  PrefetchingSource(const PrefetchingSource&) = delete;
  PrefetchingSource& operator=(const PrefetchingSource&) = delete;

  Result<std::size_t> read(char* buffer, std::size_t size) override;
  std::uint64_t size_hint() const override { return inner_->size_hint(); }
  bool transcoded_from_utf16() const override { return inner_->transcoded_from_utf16(); }

 private:
  // The blocks are allocated afresh for every part, and each new page costs a
  // fault: small blocks keep that to a few hundred (and in the cache).
  static constexpr std::size_t kBlockBytes = 1 << 18;
  static constexpr std::size_t kBlocksAhead = 4;

  void produce();
  void produce_blocks();

  std::unique_ptr<ByteSource> inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> ready_;   // filled blocks, oldest first
  std::vector<std::string> spare_;  // emptied blocks for reuse
  std::optional<Error> error_;      // the inner source's, after the last block
  bool finished_ = false;           // the producer gave its last block
  bool stopping_ = false;           // the consumer is gone
  std::string current_;
  std::size_t current_position_ = 0;
  std::thread thread_;
};

}  // namespace quarnel::sheet
