// The engine's own cleaning of a server's download name: pure, so tested here.
#include <gtest/gtest.h>

#include "engine/core/suggested_name.h"

namespace {

TEST(SuggestedName, IsMadeSafeAsChromiumWould) {
  const QString longStem(300, u'a');
  struct Case {
    QString suggested;
    QString expected;
  } cases[] = {
      {"月度报表.xlsx", "月度报表.xlsx"},
      {".bashrc", "bashrc"},
      {"a\nb.txt", "a_b.txt"},
      {QString::fromUtf8("x\u202Etxt.exe"), "x_txt.exe"},
      {"-rf", "-rf"},
      {"r.pdf. .", "r.pdf"},
      {"..", "download"},
      {"", "download"},
      {"../../escape.sh", "_.._escape.sh"},
      {"tab\there\x7f.csv", "tab_here_.csv"},
      {longStem + ".pdf", QString(251, u'a') + ".pdf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::SafeSuggestedName(c.suggested).toStdString(), c.expected.toStdString())
        << c.suggested.toStdString();
}

TEST(SuggestedName, ALongChineseNameIsCutOnACharacterBoundary) {
  const QString name = engine::SafeSuggestedName(QString(100, u'报') + ".xlsx");  // 300 bytes of stem
  const QByteArray bytes = name.toUtf8();
  EXPECT_LE(bytes.size(), 255);
  EXPECT_TRUE(name.endsWith(".xlsx"));
  EXPECT_EQ(QString::fromUtf8(bytes), name);
  EXPECT_EQ(name.size(), 83 + 5);  // 83 whole characters of three bytes each
}

}  // namespace
