#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

QByteArray Pattern(qsizetype size) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + (i >> 8)) & 0xFF);
  return bytes;
}

QString Documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

TEST(DownloadsLive, AnAttachmentIsProposedInDocumentsAndWrittenWholeOnAccept) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  ASSERT_TRUE(Documents().startsWith(HomeDir()));
  const QString target = Documents() + QStringLiteral("/月度报表.xlsx");

  DialogWatcher watcher({"accept"});
  main->Page()->load(QUrl(Origin() + "/downloads/report"));
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  EXPECT_EQ(watcher.SeenDialogs().at(0).text, target);
  ASSERT_TRUE(WaitFor([&] {
    QFile f(target);
    return f.size() == 64 * 1024;
  }));
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), Pattern(64 * 1024));
}

TEST(DownloadsLive, CancellingTheDialogWritesNothing) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  DialogWatcher watcher({"cancel"});
  Load(main, "/demo/downloads.html");
  main->Page()->load(QUrl(Origin() + "/downloads/climb"));
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  // The engine turned the climbing name's separators into plain characters, inside Documents.
  EXPECT_EQ(watcher.SeenDialogs().at(0).text, Documents() + "/_.._escape.sh");
  EXPECT_EQ(Js(main, "1").toInt(), 1);
  EXPECT_TRUE(QDir(Documents()).entryList(QDir::Files).isEmpty());
  EXPECT_FALSE(QFile::exists(HomeDir() + "/escape.sh"));
}

}  // namespace
