// Downloads a page starts with nobody asking, and the questions they raise: nothing of a held download is
// written while the merchant is asked, and what the merchant types goes into the dialog they see.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <functional>
#include <map>
#include <memory>

#include "download_support.h"
#include "engine/qt/testing.h"
#include "live_support.h"

using namespace live;

namespace {

// A server on 127.0.0.1 that streams |size| bytes as an attachment "export-N.bin" for "/N", as fast as they
// are read; counts requests.
class StreamingServer {
 public:
  explicit StreamingServer(qsizetype size) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this, size] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, size] {
          const QByteArray head = socket->readAll();
          if (!head.contains("\r\n\r\n")) return;
          ++requests;
          const QByteArray n = head.split(' ').value(1).mid(1);
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment;"
                        " filename=\"export-" + n + ".bin\"\r\nContent-Length: " + QByteArray::number(size) + "\r\n\r\n");
          auto sent = std::make_shared<qsizetype>(0);
          auto pump = [socket, size, sent] {
            static const QByteArray chunk(256 * 1024, 'x');
            while (*sent < size && socket->bytesToWrite() < 1024 * 1024) {
              const qsizetype n = std::min<qsizetype>(chunk.size(), size - *sent);
              socket->write(chunk.constData(), n);
              *sent += n;
            }
          };
          QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
          pump();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString Url(int n) const { return QString("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(n); }
  int requests = 0;

 private:
  QTcpServer server_;
};

// Accepts every save dialog with |path| as a person would, and nothing else; counts them.
class SaveDialogAcceptor {
 public:
  explicit SaveDialogAcceptor(QString path) : path_(std::move(path)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible() || dialog->result() != 0 || taken_.contains(dialog)) continue;
        taken_ << dialog;
        ++seen;
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(path_);
        QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog*>(dialog)->done(QDialog::Accepted); });
      }
    });
    timer_.start(50);
  }
  int seen = 0;

 private:
  QString path_;
  QList<QPointer<QWidget>> taken_;
  QTimer timer_;
};

QMessageBox* VisibleBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
  return nullptr;
}

// Every file under the test's home, with its size.
std::map<QString, qint64> FilesAtHome() {
  std::map<QString, qint64> files;
  QDirIterator it(HomeDir(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    files[it.filePath()] = it.fileInfo().size();
  }
  return files;
}

// Runs |step| every 50 ms, also inside the dialogs' own loops, until it returns true. Past |giveUpMs| it
// closes whatever dialogs are up instead, so that their loops unwind and the test can tell what it saw.
class Stepper {
 public:
  explicit Stepper(std::function<bool()> step, int giveUpMs = 60000) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this, step = std::move(step), giveUpMs] {
      if (done) return;
      if (clock_.elapsed() < giveUpMs) {
        done = step();
        return;
      }
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
    });
    timer_.start(50);
  }
  bool done = false;

 private:
  QTimer timer_;
  QElapsedTimer clock_;
};

// An ad starts 20 big downloads in frames, nobody clicking. The first is saved as asked; while the
// question about the others waits, nothing of them is on disk, and once blocked the merchant is told once.
TEST(DownloadQuestionsLive, DownloadsWaitingForLeaveWriteNothingMeanwhile) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/downloads.html");
  constexpr qsizetype kSize = 24 * 1024 * 1024;
  StreamingServer server(kSize);
  int arrived = 0;  // heard after the engine has decided on each
  QObject listening;
  QObject::connect(engine::testing::Profile(), &QWebEngineProfile::downloadRequested, &listening, [&] { ++arrived; });
  const QString first = Documents() + "/first.bin";
  SaveDialogAcceptor saving(first);
  // The first download whole on disk, wherever it is while the question waits.
  const auto firstWhole = [&] {
    for (const auto& [path, size] : FilesAtHome())
      if (path.startsWith(Documents()) && size == kSize) return path;
    return QString();
  };
  // While the question is on screen, once the first download is whole and every one of them has reached
  // the engine's decision, nothing of the others is on disk (the engine's own temporary of one it has not
  // yet offered goes as it is stopped). Looked at from within the dialogs' loops, which run meanwhile.
  QStringList others;
  std::unique_ptr<DialogWatcher> answering;
  Stepper looking([&] {
    if (!VisibleBox() || firstWhole().isEmpty() || arrived < 20) return false;
    others.clear();
    for (const auto& [path, size] : FilesAtHome())
      if (path != firstWhole() && !path.contains("/.xdg_cache_home/") && size >= 64 * 1024)
        others << QString("%1 (%2)").arg(QDir(HomeDir()).relativeFilePath(path)).arg(size);
    if (!others.isEmpty()) return false;
    answering = std::make_unique<DialogWatcher>(QStringList{"box:Block", "box:OK"});
    return true;
  });
  QStringList urls;
  for (int i = 0; i < 20; ++i) urls << "'" + server.Url(i) + "'";
  Js(main, QStringLiteral("[%1].forEach(function (url) { var f = document.createElement('iframe');"
                          " f.style.display = 'none'; f.src = url; document.body.appendChild(f); }); 1")
               .arg(urls.join(',')));
  ASSERT_TRUE(WaitFor([&] { return looking.done && answering->AllAnswered(); }, 90000))
      << saving.seen << " save dialogs, question shown: " << (VisibleBox() != nullptr) << ", " << arrived
      << " downloads offered of " << server.requests << " requested, on disk besides the first: "
      << others.join(", ").toStdString();
  EXPECT_EQ(saving.seen, 1);
  ASSERT_TRUE(WaitFor([&] { return Everything() == QStringList{"first.bin"}; })) << Everything().join(", ").toStdString();
  const auto leftovers = [] {
    QStringList found;
    for (const auto& [path, size] : FilesAtHome())
      if (path.contains(".org.chromium.")) found << path;
    return found;
  };
  EXPECT_TRUE(WaitFor([&] { return leftovers().isEmpty(); })) << leftovers().join(", ").toStdString();
  ASSERT_EQ(OfKind(*answering, "box").size(), 2u);
  EXPECT_EQ(OfKind(*answering, "box")[1].text, BlockedText());
  EXPECT_EQ(QFileInfo(first).size(), kSize);
}

// One click on a button that starts two exports, the second a moment later: the merchant types the name
// straight away, into what has the keys. It names the first export; the question about the second comes
// only then, and a block is told once.
TEST(DownloadQuestionsLive, TheNameTypedAfterATwoExportClickGoesToTheSaveDialog) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/downloads.html");
  constexpr qsizetype kSize = 256 * 1024;
  int arrived = 0;  // heard after the engine has decided on each
  QObject listening;
  QObject::connect(engine::testing::Profile(), &QWebEngineProfile::downloadRequested, &listening, [&] { ++arrived; });
  Js(main, QStringLiteral("var b = document.createElement('button'); b.id = 'two'; b.textContent = 'Export both';"
                          "b.style = 'position:fixed;left:10px;top:10px;width:200px;height:60px';"
                          "function go(url) { var a = document.createElement('a'); a.href = url; a.download = '';"
                          "  document.body.appendChild(a); a.click(); }"
                          "b.onclick = function () { go('%1'); setTimeout(function () { go('%2'); }, 300); };"
                          "document.body.appendChild(b); 1")
               .arg(FileUrl("orders.xlsx", kSize, 3), FileUrl("refunds.xlsx", kSize, 4)));
  // Once both downloads have reached the engine and whatever came of them is on screen with the keys, the
  // name is typed there, as a person types over the proposed one; the dialogs' loops run meanwhile.
  std::unique_ptr<DialogWatcher> answering;
  QString typedIntoKind;
  Stepper typing([&] {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* focused = QApplication::focusWidget();
    if (arrived < 2 || !modal || !focused || focused->window() != modal) return false;
    typedIntoKind = modal->metaObject()->className();
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused, "today.xlsx");
    QTest::keyClick(focused, Qt::Key_Return);
    answering = std::make_unique<DialogWatcher>(QStringList{"box:Block", "box:OK"});
    return true;
  });
  Click(main, "#two");
  ASSERT_TRUE(WaitFor([&] { return typing.done && answering->AllAnswered(); }, 60000)) << arrived << " downloads";
  EXPECT_EQ(typedIntoKind.toStdString(), "QFileDialog");
  ASSERT_TRUE(WaitFor([&] { return Everything() == QStringList{"today.xlsx"}; })) << Everything().join(", ").toStdString();
  EXPECT_TRUE(WaitFor([&] { return Contents(Documents() + "/today.xlsx") == Pattern(kSize, 3); }));
  ASSERT_EQ(OfKind(*answering, "box").size(), 2u);
  EXPECT_TRUE(OfKind(*answering, "box")[0].text.contains("127.0.0.1"));
  EXPECT_EQ(OfKind(*answering, "box")[1].text, BlockedText());
}

}  // namespace
