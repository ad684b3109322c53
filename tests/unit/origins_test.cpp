#include <gtest/gtest.h>

#include "engine/core/origins.h"

namespace {

TEST(SameOrigin, IsSchemeHostAndPortWithTheSchemesOwnPortWrittenOrNot) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"http://127.0.0.1:47613/a", "http://127.0.0.1:47613/b?x#y", true},
      {"http://shop.example.com/", "http://shop.example.com:80/x", true},
      {"https://Shop.Example.com/", "https://shop.example.com:443", true},
      {"http://127.0.0.1:47613/", "http://localhost:47613/", false},
      {"http://127.0.0.1:47613/", "http://127.0.0.1:47614/", false},
      {"http://shop.example.com/", "https://shop.example.com/", false},
      {"http://shop.example.com/", "http://evil.shop.example.com/", false},
      {"about:blank", "about:blank", false},
      {"data:text/html,x", "data:text/html,x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::SameOrigin(QUrl(c.a), QUrl(c.b)), c.same) << c.a << " ~ " << c.b;
}

TEST(OriginText, IsWhatTheClientComparesWithTheStartPagesOrigin) {
  const struct {
    const char* url;
    const char* origin;
  } cases[] = {
      {"http://127.0.0.1:47613/demo/x.html?a#b", "http://127.0.0.1:47613"},
      {"https://Shop.Example.com:443/x", "https://shop.example.com"},
      {"http://shop.example.com:80", "http://shop.example.com"},
      {"https://shop.example.com:8443/", "https://shop.example.com:8443"},
      {"blob:http://127.0.0.1:47613/5d3c-11", "http://127.0.0.1:47613"},
      {"about:blank", ""},
      {"data:text/html,x", ""},
      {"file:///home/u/a.pdf", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::OriginText(QUrl(c.url)).toStdString(), c.origin) << c.url;
}

}  // namespace
