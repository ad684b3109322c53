// A document a frame hands over to print loads under a base of the asking frame's own origin, whatever the
// page's script claims.
#include <gtest/gtest.h>

#include "engine/qt/printing/print_service.h"

namespace {

// Checks which base URL engine::PrintBase gives for a claimed base and the initiator that asks. A
// claim is kept whole, query and fragment included, when its scheme, host and port match the
// initiator's; otherwise the root of the initiator's origin takes its place. Initiators that are
// not http or https get about:blank, even when claim and initiator are the same URL.
TEST(PrintBase, TheClaimedBaseIsKeptOnlyWithinTheAskingOrigin) {
  const struct {
    const char* name;
    // A port left out counts as the scheme's default, so an https claim with 443 written out
    // matches an initiator without a port, and the 443 stays in the result.
    const char* claimed;
    const char* initiator;
    const char* expected;
  } cases[] = {
      {"the frame's own page", "http://shop.test:8080/orders/list?page=2#top", "http://shop.test:8080",
       "http://shop.test:8080/orders/list?page=2#top"},
      {"the default port written out", "https://shop.test:443/a/b", "https://shop.test", "https://shop.test:443/a/b"},
      {"another host: the asking origin's root", "http://evil.test/x", "http://shop.test", "http://shop.test/"},
      {"another port", "http://shop.test:81/x", "http://shop.test", "http://shop.test/"},
      {"another scheme", "https://shop.test/x", "http://shop.test", "http://shop.test/"},
      {"nothing claimed", "", "https://shop.test:8443", "https://shop.test:8443/"},
      {"a file claimed", "file:///etc/passwd", "http://shop.test", "http://shop.test/"},
      {"the root keeps no path, query or credentials", "about:blank", "http://user:pw@shop.test/deep/page?q=1#f",
       "http://shop.test/"},
      {"a file frame asks: nothing", "file:///home/a.html", "file:///home/a.html", "about:blank"},
      {"a data frame asks: nothing", "http://shop.test/", "data:text/html,x", "about:blank"},
      {"an opaque origin asks: nothing", "http://shop.test/", "null", "about:blank"},
      {"no initiator: nothing", "http://shop.test/", "", "about:blank"},
      {"another scheme asks: nothing", "qrc:/x", "qrc:/x", "about:blank"},
  };
  // The conversion to std::string makes EXPECT_EQ compare characters; two plain char pointers
  // would be compared by address.
  for (const auto& c : cases)
    EXPECT_EQ(engine::PrintBase(QUrl(c.claimed), QUrl(c.initiator)).toString().toStdString(), c.expected) << c.name;
}

}  // namespace
