/*
 * Feeds OpenURL well-formed and malformed addresses and reads from opened() whether each was
 * taken; an address needs a scheme, something after it, and no spaces or line breaks.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/DesktopBrowser.h"

namespace ws {
namespace {

// Addresses come from a settings file and go to a system helper.
TEST(DesktopBrowserTest, TakesOnlyAPlainSchemeAndPrintableText) {
  struct Case {
    std::string address;
    bool taken;
  };
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"market://details?id=com.example.game", true},
      {"", false},
      {"example.com/privacy", false},
      {"://example.com", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"java script://x", false},
  };
  for (const Case& c : cases) {
    // A new browser for each row, so opened() counts that address alone.
    DesktopBrowser browser(false);
    browser.OpenURL(c.address);
    EXPECT_EQ(browser.opened().size(), c.taken ? 1u : 0u) << c.address;
  }
}

}  // namespace
}  // namespace ws
