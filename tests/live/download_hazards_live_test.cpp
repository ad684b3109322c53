// Downloads against hostile pages and bad luck: no file written from two downloads, nothing lost without a
// word, nothing left behind, nothing written through a planted link.
#include <QDir>
#include <sys/mount.h>
#include <unistd.h>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineDownloadRequest>

#include "download_support.h"
#include "engine/qt/downloads/engine_leftovers.h"
#include "engine/qt/downloads/partial_folder.h"
#include "engine/qt/testing.h"
#include "live_support.h"

using namespace live;

namespace {

// Two downloads of one name at once, saved under two names: each file holds its own download's bytes.
TEST(DownloadHazardsLive, TwoDownloadsOfOneNameEachLandWhole) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/downloads.html");
  constexpr qsizetype kSize = 3 * 1024 * 1024;
  DialogWatcher watcher({"accept:" + Documents() + "/today.xlsx", "accept:" + Documents() + "/yesterday.xlsx",
                         "box:Allow"});
  StartFromScript(main, {FileUrl("export.xlsx", kSize, 1), FileUrl("export.xlsx", kSize, 2)}, 300);
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << watcher.SeenDialogs().size() << " dialogs";
  ASSERT_TRUE(WaitFor([&] { return Everything() == QStringList{"today.xlsx", "yesterday.xlsx"}; }))
      << Everything().join(", ").toStdString();
  EXPECT_TRUE(Contents(Documents() + "/today.xlsx") == Pattern(kSize, 1));
  EXPECT_TRUE(Contents(Documents() + "/yesterday.xlsx") == Pattern(kSize, 2));
}

// A page that starts download after download with nobody asking gets one, and the rest wait for the
// merchant's leave; refused, nothing of them is written. The merchant's own click still downloads.
TEST(DownloadHazardsLive, AFloodNobodyAskedForWaitsForLeaveAndWritesNothingRefused) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/downloads.html");
  QStringList flood;
  for (int i = 0; i < 8; ++i) flood << FileUrl(QString("flood-%1.bin").arg(i), 8 * 1024 * 1024, i);
  int arrived = 0;  // heard after the engine has decided on each
  QObject listening;
  QObject::connect(engine::testing::Profile(), &QWebEngineProfile::downloadRequested, &listening, [&] { ++arrived; });
  {
    DialogWatcher watcher({"cancel", "box:Block", "box:OK"});
    StartFromScript(main, flood, 0);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    ASSERT_TRUE(WaitFor([&] { return Everything().isEmpty(); })) << Everything().join(", ").toStdString();
    EXPECT_EQ(OfKind(watcher, "file").size(), 1u);
    // The question, then the block told once.
    ASSERT_EQ(OfKind(watcher, "box").size(), 2u);
    EXPECT_TRUE(OfKind(watcher, "box")[0].text.contains("127.0.0.1")) << OfKind(watcher, "box")[0].text.toStdString();
    EXPECT_EQ(OfKind(watcher, "box")[1].text, BlockedText());
    EXPECT_EQ(Js(main, "1").toInt(), 1);
  }
  // Every one of the flood has come and gone; nothing more was asked, or written, of the refused ones.
  ASSERT_TRUE(WaitFor([&] { return arrived == flood.size(); })) << arrived;
  // The cancelled first one's hidden folder may still be on its way out on a busy machine.
  EXPECT_TRUE(WaitFor([&] { return Everything().isEmpty(); })) << Everything().join(", ").toStdString();
  DialogWatcher clicked({"cancel"});
  Click(main, "#report");
  ASSERT_TRUE(WaitFor([&] { return clicked.AllAnswered(); }));
  EXPECT_EQ(clicked.SeenDialogs().at(0).kind.toStdString(), "file");
}

// A server on 127.0.0.1 that promises |size| bytes, sends half, and drops the connection; counts requests.
class DroppingServer {
 public:
  explicit DroppingServer(qsizetype size) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this, size] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, size] {
          if (!socket->readAll().contains("\r\n\r\n")) return;
          ++requests;
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                        "Content-Disposition: attachment; filename=\"<i>dropped.bin\"\r\nContent-Length: " +
                        QByteArray::number(size) + "\r\n\r\n");
          socket->write(Pattern(size / 2, 0));
          QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            if (!socket->bytesToWrite()) socket->abort();
          });
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString Url() const { return QString("http://127.0.0.1:%1/dropped").arg(server_.serverPort()); }
  int requests = 0;

 private:
  QTcpServer server_;
};

// A download whose connection drops asks where to save once, tells the merchant once, and leaves nothing.
// The name the server gave, markup and all, is shown as text.
TEST(DownloadHazardsLive, ADroppedDownloadIsToldOnceAndLeavesNothing) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  DroppingServer server(10 * 1024 * 1024);
  DialogWatcher watcher({"accept", "box:OK"});
  main->Page()->load(QUrl(server.Url()));
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << watcher.SeenDialogs().size() << " dialogs";
  EXPECT_EQ(OfKind(watcher, "file").size(), 1u);
  ASSERT_EQ(OfKind(watcher, "box").size(), 1u);
  EXPECT_TRUE(OfKind(watcher, "box")[0].text.contains("<i>dropped.bin")) << OfKind(watcher, "box")[0].text.toStdString();
  EXPECT_FALSE(OfKind(watcher, "box")[0].asMarkup);
  EXPECT_TRUE(WaitFor([&] { return Everything().isEmpty(); })) << Everything().join(", ").toStdString();
  EXPECT_EQ(OfKind(watcher, "file").size(), 1u) << "asked again when the engine retried, " << server.requests
                                                << " requests";
}

// A folder the download cannot be put in: a 2 MB file system of its own where the test may mount one (it
// then fills up), else a folder this user may not write to. Gone, and unmounted, with the object.
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const QString& path) : path_(path) {
    QDir().mkpath(path);
    if (::geteuid() == 0) {
      mounted_ = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=2m") == 0;
    } else {
      locked_ = true;
    }
  }
  ~UnwritableFolder() {
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    if (locked_) Lock(false);
  }
  bool Usable() const { return mounted_ || locked_; }
  void Lock(bool on) {
    if (locked_) QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | (on ? QFile::Permissions() : QFile::WriteOwner));
  }
  const char* Kind() const { return mounted_ ? "a full file system" : "a folder not writable"; }

 private:
  QString path_;
  bool mounted_ = false, locked_ = false;
};

// A finished download that cannot go where it was chosen: the file there stays whole as it was, the new one
// is kept in sight beside the proposal, and the merchant is told where.
TEST(DownloadHazardsLive, AFailedMoveKeepsTheOldFileAndTheNewOneInSight) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  const QString target = HomeDir() + "/small";
  UnwritableFolder folder(target);
  if (!folder.Usable()) GTEST_SKIP() << "neither a file system of its own nor an unwritable folder can be had here";
  SCOPED_TRACE(folder.Kind());
  const QByteArray old = Pattern(1000023, 9);
  {
    QFile file(target + "/keep.bin");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(old), old.size());
  }
  folder.Lock(true);
  constexpr qsizetype kSize = 1500000;
  DialogWatcher watcher({"accept:" + target + "/keep.bin", "box:OK"});
  main->Page()->load(QUrl(Origin() + FileUrl("report.bin", kSize, 3)));
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << watcher.SeenDialogs().size() << " dialogs";
  folder.Lock(false);
  EXPECT_TRUE(Contents(target + "/keep.bin") == old) << "the old file was touched";
  EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"keep.bin"});
  ASSERT_EQ(OfKind(watcher, "box").size(), 1u);
  const QString told = OfKind(watcher, "box")[0].text;
  EXPECT_TRUE(told.contains("keep.bin") && told.contains(Documents() + "/keep.bin")) << told.toStdString();
  EXPECT_TRUE(Contents(Documents() + "/keep.bin") == Pattern(kSize, 3));
  EXPECT_EQ(Everything(), QStringList{"keep.bin"});
}

// A name longer than the file system takes is shortened, its extension kept; links planted where the
// download used to run are never written through.
TEST(DownloadHazardsLive, ALongNameIsShortenedAndPlantedLinksAreLeftAlone) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  QDir().mkpath(Documents());
  const QString victim = HomeDir() + "/victim";
  for (const char* planted : {".export.xlsx.part", ".export.xlsx.part.download", ".export.xlsx.crdownload"})
    ASSERT_TRUE(QFile::link(victim + planted, Documents() + "/" + QString(planted)));
  const QString longName = QString(100, QChar(0x8BA2)) + ".xlsx";  // 305 bytes
  DialogWatcher watcher({"accept", "accept", "box:Allow"});
  StartFromScript(main, {FileUrl(longName, 5000, 4), FileUrl("export.xlsx", 6000, 5)}, 0);
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << watcher.SeenDialogs().size() << " dialogs";
  const QString fitted = QString(83, QChar(0x8BA2)) + ".xlsx";  // 254 bytes
  ASSERT_TRUE(WaitFor([&] { return QFile(Documents() + "/" + fitted).size() == 5000; }))
      << Everything().join(", ").toStdString();
  ASSERT_TRUE(WaitFor([&] { return QFile(Documents() + "/export.xlsx").size() == 6000; }));
  for (const char* planted : {".export.xlsx.part", ".export.xlsx.part.download", ".export.xlsx.crdownload"})
    EXPECT_FALSE(QFileInfo::exists(victim + planted)) << planted;
}

// What a killed run left goes at the next start; what another running program holds stays.
TEST(DownloadHazardsLive, PartialFoldersOfAKilledRunGoAtTheNextStart) {
  OpenMainWindow();
  const QString folder = HomeDir() + "/exports";
  const QString killed = folder + "/.partial-download-Ab12Cd", held = folder + "/.partial-download-Ef34Gh";
  for (const QString& partial : {killed, held}) {
    ASSERT_TRUE(QDir().mkpath(partial));
    QFile file(partial + "/file");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  {
    // The lock of a process that is gone, as a killed run leaves it.
    QFile lock(killed + "/lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("2147480000\n" + QCoreApplication::applicationName().toUtf8() + "\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
  }
  QLockFile holding(held + "/lock");
  ASSERT_TRUE(holding.tryLock(0));
  // A run that made these noted the folder, as any run does for the folders it downloads into.
  const QString noted = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  QDir().mkpath(noted);
  QFile list(noted + "/partial-download-folders");
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(folder.toUtf8());
  list.close();
  engine::RemoveLeftoverPartials();
  EXPECT_FALSE(QFileInfo::exists(killed));
  EXPECT_TRUE(QFileInfo::exists(held + "/file"));
}

// The engine's hidden temporaries a killed run left go at the next start, when no other run is there to be
// writing its own: only files of the engine's name, and none a program still has open.
TEST(DownloadHazardsLive, EngineTemporariesOfAKilledRunGoWhenNoOtherRunIsThere) {
  OpenMainWindow();
  // This run holds its data: a run starting beside it is not alone and clears nothing.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  std::unique_ptr<engine::RunningInstance> beside = engine::RunningInstance::Take(data);
  ASSERT_TRUE(beside);
  EXPECT_FALSE(beside->Alone());
  const QString folder = HomeDir() + "/shared-data";
  std::unique_ptr<engine::RunningInstance> first = engine::RunningInstance::Take(folder + "/program");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->Alone());
  first->Share();
  EXPECT_FALSE(engine::RunningInstance::Take(folder + "/program")->Alone());
  first.reset();
  EXPECT_TRUE(engine::RunningInstance::Take(folder + "/program")->Alone());

  struct Case {
    const char* name;
    bool goes;
  };
  const Case cases[] = {{".org.chromium.Chromium.Ab12Cd", true},  {".org.chromium.Chromium.x9Y8z7", true},
                        {".org.chromium.Chromium.Held01", false}, {".org.chromium.Chromium.toolong", false},
                        {"report.xlsx", false},                   {".org.chromium.Chromium.", false}};
  for (const Case& c : cases) {
    QFile file(folder + "/" + c.name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  QFile stillWritten(folder + "/.org.chromium.Chromium.Held01");  // another program's download, open
  ASSERT_TRUE(stillWritten.open(QIODevice::Append));
  engine::RemoveEngineTemporaries(folder);
  for (const Case& c : cases) EXPECT_EQ(QFileInfo::exists(folder + "/" + c.name), !c.goes) << c.name;
}

}  // namespace
