// The print dialog is one of its window's questions: another question raised while it is up (a download's
// save dialog a page's script asked for) waits until the print has been answered, and the two never share
// the screen.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineScript>

#include "download_support.h"
#include "engine/qt/testing.h"
#include "live_support.h"

using namespace live;

namespace {

std::vector<QDialog*> VisibleDialogs() {
  std::vector<QDialog*> dialogs;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialogs.push_back(dialog);
  return dialogs;
}

TEST(PrintQuestionLive, ADownloadsSaveDialogWaitsUntilThePrintIsAnswered) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  constexpr qsizetype kSize = 64 * 1024;
  const QString saved = Documents() + "/after-print.bin";
  QPointer<QWebEngineDownloadRequest> download;
  QObject listening;
  QObject::connect(engine::testing::Profile(), &QWebEngineProfile::downloadRequested, &listening,
                   [&](QWebEngineDownloadRequest* request) { download = request; });

  // Looked at every 10 ms, also inside the dialogs' own loops, which run meanwhile.
  enum class Step { AwaitPrint, AwaitDownload, AwaitSave, Done } step = Step::AwaitPrint;
  size_t mostAtOnce = 0;
  QStringList order;  // each dialog's kind as it first shows
  bool savedWhilePrintUp = false;
  QTimer looking;
  QObject::connect(&looking, &QTimer::timeout, [&] {
    const std::vector<QDialog*> shown = VisibleDialogs();
    mostAtOnce = std::max(mostAtOnce, shown.size());
    for (QDialog* dialog : shown) {
      const QString kind = qobject_cast<QFileDialog*>(dialog) ? "save" : dialog->objectName();
      if (order.isEmpty() || order.last() != kind) order << kind;
    }
    QDialog* print = nullptr;
    QFileDialog* save = nullptr;
    for (QDialog* dialog : shown) {
      if (dialog->objectName() == "print-dialog") print = dialog;
      if (auto* file = qobject_cast<QFileDialog*>(dialog)) save = file;
    }
    switch (step) {
      case Step::AwaitPrint:
        if (!print) return;
        // With the print dialog up, the page's own script starts a download, nobody clicking.
        main->WebPage()->runJavaScript(QStringLiteral("var a = document.createElement('a'); a.href = '%1';"
                                                      "a.download = ''; document.body.appendChild(a); a.click();")
                                           .arg(FileUrl("after-print.bin", kSize, 7)),
                                       QWebEngineScript::MainWorld);
        step = Step::AwaitDownload;
        return;
      case Step::AwaitDownload:
        // The download is whole where it waits for its question: its save dialog had every chance to show.
        if (!download || !download->isFinished()) return;
        savedWhilePrintUp = save != nullptr;
        if (print) print->reject();
        step = Step::AwaitSave;
        return;
      case Step::AwaitSave:
        if (!save || print) return;
        if (auto* name = save->findChild<QLineEdit*>("fileNameEdit")) name->setText(saved);
        static_cast<QDialog*>(save)->done(QDialog::Accepted);
        step = Step::Done;
        return;
      case Step::Done:
        return;
    }
  });
  looking.start(10);
  Js(main, "setTimeout(function () { print(); }, 0); true");
  ASSERT_TRUE(WaitFor([&] { return step == Step::Done && QFileInfo::exists(saved); }, 120000))
      << "stopped before step " << int(step) << "; dialogs shown: " << order.join(' ').toStdString();
  looking.stop();
  EXPECT_FALSE(savedWhilePrintUp);
  EXPECT_EQ(mostAtOnce, 1u) << order.join(' ').toStdString();
  EXPECT_EQ(order, QStringList({"print-dialog", "save"}));
  EXPECT_TRUE(WaitFor([&] { return Contents(saved) == Pattern(kSize, 7); }));
}

}  // namespace
