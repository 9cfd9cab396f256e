#pragma once
// Whether WebKit paints the page with Skia on the CPU or on the GPU. GPU
// painting is WebKit's default and the fast path on a real GL driver; on a
// software rasteriser (Mesa's llvmpipe, softpipe or swrast, as under Xvfb)
// Skia's GPU threads crash on large diagrams and are no faster, so the CPU
// paints there.

#include <optional>
#include <string_view>

namespace quarnel {

// The environment variable WebKit reads ("0": GPU painting, any other value: CPU).
inline constexpr const char* kCpuRenderingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// True when the GL renderer string names a software rasteriser.
bool is_software_renderer(std::string_view renderer);

// The value to give kCpuRenderingVariable: none when the user already set it
// (their choice wins), "1" on a software rasteriser or when no GL renderer
// could be found, "0" on a real GL driver.
std::optional<std::string_view> cpu_rendering_setting(const char* user_value,
                                                      std::optional<std::string_view> renderer);

}  // namespace quarnel
