#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quarnel {

/** 8 bytes of the operating system's cryptographic random source, as a number. */
std::uint64_t fresh_nonce();

struct SecuredPage {
  std::string body;    // the placeholders replaced by nonces
  std::string header;  // the Content-Security-Policy value
};

/**
 * Extends the configured policy for one answer: the page's script hashes go to
 * script-src, every style-nonce placeholder in the body gets its own nonce,
 * listed in style-src, and a directive that gains either also gains 'self'.
 */
SecuredPage secure_page(std::string body, std::string_view configured_policy,
                        std::span<const std::string> script_hashes,
                        const std::function<std::uint64_t()>& next_nonce = fresh_nonce);

}  // namespace quarnel
