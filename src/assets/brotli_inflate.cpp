/*
 * Inflates a brotli body by streaming it through one decoder into a fixed 64 KiB stack buffer,
 * appending each filled piece to the result until the decoder reports success.
 */
#include "brotli_inflate.h"

#include <memory>

#include <brotli/decode.h>

namespace quarnel {

std::optional<std::string> brotli_inflate(std::span<const std::uint8_t> compressed) {
  // The unique_ptr destroys the decoder on every return path, including the early failures.
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  std::string out;
  const std::uint8_t* next_in = compressed.data();
  std::size_t available_in = compressed.size();
  std::uint8_t buffer[1 << 16];
  while (true) {
    std::uint8_t* next_out = buffer;
    std::size_t available_out = sizeof buffer;
    auto result = BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out, &next_out,
                                                nullptr);
    // The output is appended before the result is checked, because the final successful call also
    // writes bytes.
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return out;
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    return std::nullopt;  // an error, or input that ends early
  }
}

}  // namespace quarnel
