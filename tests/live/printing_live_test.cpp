#include <QFile>

#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

bool IsPdf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.size() > 1000 && file.read(4) == "%PDF";
}

TEST(PrintingLive, APagesOwnPrintOpensTheDialogAndPrintsThePage) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  const QString pdf = WorkDir() + "/shipping.pdf";
  DialogWatcher watcher({"pdf:" + pdf});
  Js(main, "document.getElementById('print').click()");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << "no print dialog";
  EXPECT_EQ(watcher.SeenDialogs().at(0).kind, "print");
  EXPECT_TRUE(WaitFor([&] { return IsPdf(pdf); }));
}

// Off until the engine copes: Qt WebEngine 6.4.2 (Debian 12) crashes the whole
// process when a page writes into a blank window it has just opened and that
// window is shown; a bare Qt program with nothing of ours crashes the same way.
TEST(PrintingLive, DISABLED_AScriptWrittenPopupPrintsItself) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  const QString pdf = WorkDir() + "/receipt.pdf";
  DialogWatcher watcher({"pdf:" + pdf});
  Js(main, "document.getElementById('receipt').click()");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << "no print dialog";
  ASSERT_EQ(mainClient->OpenPopupCount(), 1u);
  EXPECT_TRUE(WaitFor([&] { return IsPdf(pdf); }));
}

}  // namespace
