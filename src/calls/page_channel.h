#pragma once
// Messages from the host to a callback that the page registered for one call
// (the updater's download events). Sent on the main thread, in order.

#include <cstdint>
#include <string>

namespace quarnel {

class PageChannel {
 public:
  virtual ~PageChannel() = default;
  // `json_text` is one JSON value; a channel the page has closed drops it.
  virtual void send(std::uint32_t channel, const std::string& json_text) = 0;
};

}  // namespace quarnel
