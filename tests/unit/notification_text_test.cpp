// What of a page's notification reaches the desktop: pure, so tested here.
#include <gtest/gtest.h>

#include "engine/core/notification_text.h"

namespace {

TEST(NotificationText, ThePagesTextStaysTextAndFitsABubble) {
  const QString markup = QStringLiteral("<b>bold</b> & <a href=\"x\">link</a> 5<6");
  struct Case {
    const char* what;
    QString body;
    bool serviceReadsMarkup;
    QString expected;
  } cases[] = {
      {"markup, to a service that reads it", markup, true,
       QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &amp; &lt;a href=&quot;x&quot;&gt;link&lt;/a&gt; 5&lt;6")},
      {"markup, to a service that shows text", markup, false, markup},
      {"a long body", QString(5000, u'x'), false, QString(999, u'x') + QChar(0x2026)},
      {"a long body never ends in half a character",
       QString(998, u'x') + QString::fromUtf8("\U0001F4E6") + "tail", false, QString(998, u'x') + QChar(0x2026)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::NotificationBody(c.body, c.serviceReadsMarkup).toStdString(), c.expected.toStdString()) << c.what;
  EXPECT_EQ(engine::NotificationTitle(QString(1 << 20, u't')).size(), 250);
  EXPECT_EQ(engine::NotificationTitle(QStringLiteral("新订单")), QStringLiteral("新订单"));
}

}  // namespace
