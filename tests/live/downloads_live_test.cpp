#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

#include <QWebEngineDownloadRequest>

#include "engine/cef_download_handler.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/testing.h"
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

// What lies in Documents, hidden entries and the download's own partial folder included.
QStringList InDocuments() {
  return QDir(Documents()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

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
  // Nothing stays, the partial file the download ran into included.
  EXPECT_TRUE(WaitFor([&] { return InDocuments().isEmpty(); })) << InDocuments().join(", ").toStdString();
  EXPECT_FALSE(QFile::exists(HomeDir() + "/escape.sh"));
}

QFileDialog* OpenSaveDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

// While the merchant thinks, the page keeps beating and the file comes in; it lands whole where chosen.
TEST(DownloadsLive, PagesRunOnUnderTheSaveDialogAndTheFileLandsWholeWhereChosen) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/heartbeat.html");
  const QString chosen = HomeDir() + QStringLiteral("/elsewhere/本月.xlsx");
  QDir().mkpath(HomeDir() + "/elsewhere");
  int beatsBefore = -1, beatsUnderTheDialog = 0;
  bool partialWasWhole = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QFileDialog* dialog = OpenSaveDialog();
    if (!dialog) return;
    const QStringList beats = Requests().filter("GET /ping?beat=");
    if (beatsBefore < 0) beatsBefore = beats.size();
    beatsUnderTheDialog = beats.size() - beatsBefore;
    // The file comes in hidden, in a folder of the download's own.
    const QStringList partial = InDocuments();
    partialWasWhole = partial.size() == 1 && partial[0].startsWith('.') &&
                      QFile(Documents() + "/" + partial[0] + "/file").size() == 64 * 1024;
    // The merchant answers once the page has beaten on and the file has come in whole.
    if (beatsUnderTheDialog >= 5 && partialWasWhole) {
      // Typed as a path, and taken as typed: the dialog's own check reads a folder it may not have listed yet.
      if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(chosen);
      static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    }
  });
  poll.start(50);
  main->Page()->runJavaScript("location.href = '/downloads/report'");
  ASSERT_TRUE(WaitFor([&] { return QFile(chosen).size() == 64 * 1024; }))
      << beatsUnderTheDialog << " beats under the dialog; partial file whole: " << partialWasWhole;
  QFile file(chosen);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), Pattern(64 * 1024));
  EXPECT_TRUE(InDocuments().isEmpty());
}

}  // namespace

namespace {

// A client that saves every download where it proposes, through the save dialog, and notes what each update
// says of it.
class DownloadRecorder : public CefClient, public CefDownloadHandler {
 public:
  explicit DownloadRecorder(QString target) : target_(std::move(target)) {}
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  void OnBeforeDownload(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem>, const CefString&,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override {
    callback->Continue(engine::FromQString(target_), true);
  }
  void OnDownloadUpdated(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem> item,
                         CefRefPtr<CefDownloadItemCallback>) override {
    if (!item->IsComplete() || !completePath.isEmpty()) return;
    completePath = engine::ToQString(item->GetFullPath());
    sizeThereAtComplete = QFile(completePath).size();
  }
  QString completePath;
  qint64 sizeThereAtComplete = -1;

 private:
  const QString target_;
  IMPLEMENT_REFCOUNTING(DownloadRecorder);
};

// "Complete" is said once the file is whole where the client is told it is, and the engine's request goes then.
TEST(DownloadsLive, ADownloadIsCompleteOnceItsFileIsWholeWhereTheClientIsTold) {
  QDir().mkpath(Documents());
  const QString target = Documents() + QStringLiteral("/月度报表.xlsx");
  CefRefPtr<DownloadRecorder> client(new DownloadRecorder(target));
  OwnBrowserWindow window(client.get(), "/demo/downloads.html");
  ASSERT_TRUE(window.Created());
  engine::BrowserImpl* browser = window.Browser();
  ASSERT_NE(browser, nullptr);
  DialogWatcher watcher({"accept"});
  browser->Page()->load(QUrl(Origin() + "/downloads/report"));
  ASSERT_TRUE(WaitFor([&] { return !client->completePath.isEmpty(); }));
  EXPECT_EQ(client->completePath.toStdString(), target.toStdString());
  EXPECT_EQ(client->sizeThereAtComplete, 64 * 1024);
  EXPECT_TRUE(WaitFor([] { return engine::testing::Profile()->findChildren<QWebEngineDownloadRequest*>().isEmpty(); }))
      << "the engine's request is kept after the download has settled";
}

}  // namespace
