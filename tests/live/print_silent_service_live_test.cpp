// A print service that takes the connection and never answers holds nothing up: the print dialog opens
// at once and says the service does not answer, Print to File prints, and the window still closes
// through the exit question, also while the dialog is still waiting for printers.
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTimer>
#include <memory>

#include "client/shell_client.h"
#include "live_support.h"
#include "shell/main_window.h"
#include "silent_print_service.h"

using namespace live;

namespace {

QDialog* OpenPrintDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() == "print-dialog") return qobject_cast<QDialog*>(w);
  return nullptr;
}

TEST(PrintSilentServiceLive, TheDialogOpensPrintsToAFileAndTheWindowCloses) {
  SilentPrintService silent;
  ASSERT_TRUE(silent.Ready());
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");

  const QString pdf = WorkDir() + "/silent.pdf";
  {
    DialogWatcher watcher({"pdf:" + pdf});
    Click(main, "#swap");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }, 120000));
    ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
    EXPECT_EQ(watcher.SeenDialogs()[0].status, "The print service does not answer; Print to File works.");
  }
  EXPECT_TRUE(WaitFor([&] { return PdfText(pdf).contains("SHIP-SHEET-0042"); }, 60000));
  EXPECT_GT(silent.Connections(), 0) << "the print service was never asked";

  // Printed again, and the window closed while the dialog still looks for printers: the dialog goes, the
  // exit question comes, and the window closes. Watched from a timer: the dialog runs a loop of its own.
  bool lookingWhenOpen = false;
  std::unique_ptr<DialogWatcher> question;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QDialog* dialog = OpenPrintDialog();
    if (question || !dialog) return;
    lookingWhenOpen = dialog->property("looking").toBool();
    question = std::make_unique<DialogWatcher>(QStringList{"Yes"});
    // The window's close button, through the window manager.
    QProcess::startDetached("wmctrl", {"-i", "-c", QString::number(main->View()->window()->winId())});
  });
  poll.start(50);
  Click(main, "#swap");
  EXPECT_TRUE(WaitFor([] { return browsersAlive == 0; }, 120000));
  ASSERT_TRUE(question) << "no print dialog opened";
  EXPECT_TRUE(lookingWhenOpen);
  EXPECT_TRUE(question->AllAnswered());
}

}  // namespace
