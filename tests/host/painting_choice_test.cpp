#include "painting_choice.h"

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace quarnel {
namespace {

struct Case {
  const char* user_value;
  std::optional<std::string_view> renderer;
  std::optional<std::string_view> setting;
};

TEST(PaintingChoice, UserValueWinsElseSoftwareRasterisersPaintOnTheCpu) {
  const Case cases[] = {
      // The user's own setting is left as it is, whatever the driver.
      {"1", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", std::nullopt},
      {"0", "llvmpipe (LLVM 15.0.6, 256 bits)", std::nullopt},
      {"", std::nullopt, std::nullopt},
      // Software rasterisers: Xvfb, virtual machines, zink over lavapipe.
      {nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", "1"},
      {nullptr, "LLVMPIPE (LLVM 19.1.7, 128 bits)", "1"},
      {nullptr, "softpipe", "1"},
      {nullptr, "Mesa DRI swrast", "1"},
      {nullptr, "Software Rasterizer", "1"},
      {nullptr, "SWR (LLVM 11.0.1, 256 bits)", "1"},
      {nullptr, "zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", "1"},
      // No GL renderer found: CPU painting is the one that always works.
      {nullptr, std::nullopt, "1"},
      {nullptr, "", "1"},
      // Real drivers keep GPU painting.
      {nullptr, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "0"},
      {nullptr, "AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", "0"},
      {nullptr, "NVIDIA GeForce RTX 3060/PCIe/SSE2", "0"},
      {nullptr, "Mali-G52 (Panfrost)", "0"},
      {nullptr, "virgl (Intel(R) Iris(R) Xe Graphics)", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user_value ? c.user_value : "(unset)") + " / " +
                 std::string(c.renderer.value_or("(none)")));
    EXPECT_EQ(cpu_rendering_setting(c.user_value, c.renderer), c.setting);
  }
}

}  // namespace
}  // namespace quarnel
