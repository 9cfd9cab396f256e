/*
 * Checks that building the application context on a large stack from the embedded asset table
 * gives a context, not the variant's other alternative, with the configuration, asset count, icon
 * size and page call pattern the test expects.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <variant>

#include "context_thread.h"

namespace quarnel {
namespace {

TEST(ContextThread, BuildsTheContextWithTheGivenTable) {
  AssetTable table = embedded_asset_table();
  auto built = build_context_on_large_stack(std::move(table));
  ASSERT_TRUE(std::holds_alternative<AppContext>(built));
  const AppContext& c = std::get<AppContext>(built);
  EXPECT_EQ(c.config.identifier, "com.quarnelwire.app");
  EXPECT_EQ(c.assets.entries.size(), 11u);
  EXPECT_EQ(c.default_window_icon.size(), 4096u);
  EXPECT_EQ(c.page_call_pattern, PageCallPattern::Direct);
}

}  // namespace
}  // namespace quarnel
