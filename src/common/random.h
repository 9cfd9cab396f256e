#pragma once
// The operating system's cryptographic random source (libsodium).

#include <cstddef>
#include <cstdint>
#include <string>

namespace quarnel {

std::uint32_t random_u32();
std::uint64_t random_u64();
// `byte_count` random bytes written as lower-case hexadecimal.
std::string random_hex(std::size_t byte_count);

}  // namespace quarnel
