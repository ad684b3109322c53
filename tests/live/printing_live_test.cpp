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

// The engine used to crash here, at the written window's first paint.
TEST(PrintingLive, AScriptWrittenPopupPrintsItself) {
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
