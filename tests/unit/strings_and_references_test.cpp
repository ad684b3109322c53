#include <gtest/gtest.h>

#include "engine/cef_base.h"
#include "engine/cef_string.h"

namespace {

TEST(CefString, ConvertsBetweenUtf8AndUtf16WithoutLosingCharacters) {
  const std::string text = "商家客户端 – ok 😀";
  EXPECT_EQ(CefString(text).ToString(), text);
  EXPECT_EQ(CefString(text).ToString16(), u"商家客户端 – ok 😀");
  EXPECT_EQ(CefString(L"商家客户端").ToString(), "商家客户端");
  EXPECT_EQ(CefString().ToString(), "");
  EXPECT_EQ(CefString(static_cast<const char*>(nullptr)).ToString(), "");
}

TEST(CefString, BrokenInputBecomesReplacementCharacters) {
  const std::u16string loneHigh = {u'a', 0xD800, u'b'};
  const std::u16string loneLow = {0xDC00};
  EXPECT_EQ(CefString(loneHigh).ToString(), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(CefString(loneLow).ToString(), "\xEF\xBF\xBD");
  EXPECT_EQ(CefString(std::string("a\xFFz")).ToString16(), u"a\uFFFDz");
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(CefString(withNul).ToString(), withNul);
}

class Counted : public CefBase {
 public:
  explicit Counted(int* destroyed) : destroyed_(destroyed) {}
  ~Counted() override { ++*destroyed_; }

 private:
  int* destroyed_;
  IMPLEMENT_REFCOUNTING(Counted);
};

TEST(CefRefPtr, TheObjectGoesExactlyWithItsLastReference) {
  int destroyed = 0;
  {
    CefRefPtr<Counted> a(new Counted(&destroyed));
    CefRefPtr<Counted> b = a;
    CefRefPtr<Counted> c = std::move(b);
    EXPECT_EQ(b, nullptr);
    a = nullptr;
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
