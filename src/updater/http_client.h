#pragma once
// HTTPS GET through libsoup 3, blocking: called on a worker thread, never on
// the main loop. Certificates and host names are verified against the system's
// authorities; a test build also trusts exactly its one test certificate.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace quarnel::updater {

struct ResponseHead {
  unsigned status = 0;
  std::string reason;  // the reason phrase as sent, or the usual one
  std::optional<std::uint64_t> content_length;
};

// What a caller may add to a request: headers, a time-out, a proxy.
struct RequestOptions {
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::uint32_t> timeout_ms;  // none: no time-out
  std::string proxy;                        // empty: the system's proxy handling
};

struct HttpGet {
  std::string url;
  std::string accept;
  std::string user_agent;
  // A PEM file whose certificate is accepted as it is (test builds); empty for none.
  std::string trusted_certificate;
  // After the head: false stops without reading the body.
  std::function<bool(const ResponseHead&)> on_head;
  // Every piece of the body as it arrives; false stops reading.
  std::function<bool(std::string_view)> on_chunk;
  RequestOptions options = {};
  // The longest wait for any byte (connecting, the head, each piece of the
  // body) before the request is given up; zero waits for ever.
  std::chrono::seconds stall_timeout{0};
};

// A request given up after `stall_timeout` without a byte.
std::string stalled_text(std::chrono::seconds stall_timeout);

// Fails with the HTTP client's own text (no connection, TLS, a cut body), or
// with `stalled_text` once the server has sent nothing for `stall_timeout`.
Status http_get(const HttpGet& request);

// "https" only; the text otherwise.
Status require_https(std::string_view url);

}  // namespace quarnel::updater
