// What a native dialog is given: at most a bounded number of characters, cut
// on a character boundary and ending in "…".

#include <gtest/gtest.h>

#include "platform/dialog_text.h"

namespace quarnel::testing {
namespace {

TEST(DialogText, LongTextsAreCutOnACharacterBoundary) {
  struct Case {
    std::string text;
    std::size_t max;
    std::string shown;
  };
  const Case cases[] = {
      {"", 5, ""},
      {"abcde", 5, "abcde"},
      {"abcdef", 5, "abcd…"},
      {"ab", 1, "…"},
      {"a", 1, "a"},
      {"abc", 0, ""},
      // Two-, three- and four-byte characters count as one each and are never split.
      {"ééééé", 5, "ééééé"},
      {"éééééé", 5, "éééé…"},
      {"a€€€€€", 5, "a€€€…"},
      {"😀😀😀😀😀😀", 5, "😀😀😀😀…"},
      {"abcd😀", 5, "abcd😀"},
      {"abcd😀x", 5, "abcd…"},
  };
  for (const Case& c : cases) EXPECT_EQ(bounded_dialog_text(c.text, c.max), c.shown) << c.text << " / " << c.max;

  // The default: a 1.6 MB name becomes a few thousand characters.
  const std::string huge(1600000, 'x');
  const std::string shown = bounded_dialog_text("The sheet has no column \"" + huge + "\".");
  EXPECT_EQ(shown.size(), kDialogTextChars - 1 + std::string("…").size());
  EXPECT_EQ(shown.substr(shown.size() - 3), "…");
  EXPECT_EQ(shown.rfind("The sheet has no column \"xxx", 0), 0u);
}

}  // namespace
}  // namespace quarnel::testing
