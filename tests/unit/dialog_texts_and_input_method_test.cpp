// The engine's pure choices for the merchant's desktop: dialog titles, file filters, the input method.
#include <gtest/gtest.h>

#include "engine/core/dialog_texts.h"
#include "engine/core/input_method.h"

namespace {

const QLocale kChinese(QLocale::Chinese, QLocale::China);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

TEST(PageDialogTitle, NamesTheOriginAsChromiumDoes) {
  const struct {
    const char* origin;
    QLocale locale;
    QString expected;
  } cases[] = {
      {"http://127.0.0.1:47600", kChinese, "127.0.0.1:47600 显示"},
      {"https://shop.example.com", kChinese, "shop.example.com 显示"},
      {"http://shop.example.com:80", kEnglish, "shop.example.com says"},
      {"https://shop.example.com:8443", kEnglish, "shop.example.com:8443 says"},
      {"data:text/html,x", kChinese, "此网页显示"},
      {"about:blank", kEnglish, "This page says"},
      {"", kChinese, "此网页显示"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::PageDialogTitle(QUrl(c.origin), c.locale).toStdString(), c.expected.toStdString()) << c.origin;
}

TEST(DocumentTooLargeText, SaysAboutHowManyPagesWhereKnown) {
  const struct {
    int pages;
    QLocale locale;
    QString expected;
  } cases[] = {
      {2040, kChinese, "文档太大，无法打印（约 2040 页）"},
      {2040, kEnglish, "The document is too large to print (about 2040 pages)"},
      {0, kChinese, "文档太大，无法打印"},
      {0, kEnglish, "The document is too large to print"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::DocumentTooLargeText(c.pages, c.locale).toStdString(), c.expected.toStdString()) << c.pages;
}

TEST(FileDialogFilters, FollowThePagesAcceptListWithAllFilesLast) {
  const QStringList xlsxAndCsv = engine::FileDialogFilters({".xlsx", ".csv"}, kEnglish);
  ASSERT_EQ(xlsxAndCsv.size(), 4);
  EXPECT_TRUE(xlsxAndCsv[0].endsWith("(*.xlsx *.csv)")) << xlsxAndCsv[0].toStdString();
  EXPECT_TRUE(xlsxAndCsv[1].endsWith("(*.xlsx)"));
  EXPECT_FALSE(xlsxAndCsv[1].startsWith("(")) << "a filter without a name";
  EXPECT_TRUE(xlsxAndCsv[2].endsWith("(*.csv)"));
  EXPECT_EQ(xlsxAndCsv[3], "All files (*)");

  // A MIME type brings its own patterns; a family all of its members'.
  const QStringList byType = engine::FileDialogFilters({"text/csv", "image/*"}, kChinese);
  ASSERT_EQ(byType.size(), 4);
  EXPECT_TRUE(byType[1].contains("*.csv")) << byType[1].toStdString();
  EXPECT_TRUE(byType[2].startsWith("图片 (") && byType[2].contains("*.png")) << byType[2].toStdString();
  EXPECT_EQ(byType[3], "所有文件 (*)");

  // Nothing known, nothing accepted, or the same kind twice.
  EXPECT_EQ(engine::FileDialogFilters({}, kChinese), QStringList{"所有文件 (*)"});
  EXPECT_EQ(engine::FileDialogFilters({"no/such-type"}, kEnglish), QStringList{"All files (*)"});
  EXPECT_EQ(engine::FileDialogFilters({".PDF", ".pdf"}, kEnglish).size(), 2);
  EXPECT_TRUE(engine::FileDialogFilters({".zzq"}, kEnglish)[0].startsWith("ZZQ file (*.zzq)"));
}

// A page blocked from downloading multiple files is named by its host, as the question named it.
TEST(MultipleDownloadsBlockedText, NamesTheHostInTheMerchantsLanguage) {
  EXPECT_EQ(engine::MultipleDownloadsBlockedText(QUrl("http://127.0.0.1:47613"), kChinese),
            QStringLiteral("已阻止 127.0.0.1 下载多个文件"));
  EXPECT_EQ(engine::MultipleDownloadsBlockedText(QUrl("https://shop.example.com"), QLocale::c()),
            QStringLiteral("Blocked shop.example.com from downloading multiple files"));
}

TEST(InputMethodModule, FollowsWhatGtkProgramsAreToldUnlessThePersonChoseForQt) {
  const QStringList both = {"ibus", "fcitx", "compose"};
  const struct {
    bool qtSet;
    const char* gtk;
    const char* xmodifiers;
    QStringList installed;
    const char* expected;
  } cases[] = {
      {false, "fcitx", "@im=fcitx", both, "fcitx"},
      {false, "fcitx5", "", both, "fcitx"},
      {false, "", "@im=fcitx5", both, "fcitx"},
      {false, "ibus", "@im=ibus", both, "ibus"},
      {false, "xim", "@im=ibus", both, "ibus"},     // GTK's own choice has no Qt module: X's word
      {false, "fcitx", "@im=fcitx", {"ibus"}, ""},  // fcitx5's Qt module not installed
      {true, "fcitx", "@im=fcitx", both, ""},       // the person's QT_IM_MODULE stands
      {false, "", "@im=none", both, ""},
      {false, "", "", both, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::InputMethodModule(c.qtSet, c.gtk, c.xmodifiers, c.installed).toStdString(), c.expected)
        << c.gtk << " / " << c.xmodifiers;
}

}  // namespace
