/*
 * Drives the demo input page with synthesised mouse, key and drag events and checks how the shell
 * reacts, from its context menus to its file chooser. Menus and dialogs are answered by a
 * DialogWatcher, whose timer fires while WaitFor runs the event loop, so the watcher has to exist
 * before the event that opens the dialog. It records what it saw and uses up its answers as it
 * goes. Page state is read back with Js, and polled where the renderer needs time to catch up.
 */
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QStandardPaths>

#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

TEST(InputLive, RightClicksShowTheChineseMenus) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/input.html");

  // No menu item is called "close", so the watcher records the labels and then closes the menu. It
  // stops looking once its answers run out, hence one answer for each of the three menus.
  DialogWatcher watcher({"close", "close", "close"});
  RightClick(main, CentreOf(main, "#result") + QPoint(300, 0));  // empty page area
  ASSERT_TRUE(WaitFor([&] { return watcher.SeenDialogs().size() == 1; }));
  QTest::mouseClick(main->View()->focusProxy(), Qt::LeftButton, Qt::NoModifier, CentreOf(main, "#field"));
  RightClick(main, CentreOf(main, "#field"));
  ASSERT_TRUE(WaitFor([&] { return watcher.SeenDialogs().size() == 2; }));
  // The focus is still in the field from the click above, so it is dropped before plain text is
  // selected: the menu wanted here is the one for a selection outside a field.
  Js(main, "document.activeElement.blur(); var r = document.createRange();"
           "r.selectNodeContents(document.getElementById('selectable'));"
           "getSelection().removeAllRanges(); getSelection().addRange(r);");
  RightClick(main, CentreOf(main, "#selectable"));
  ASSERT_TRUE(WaitFor([&] { return watcher.SeenDialogs().size() == 3; }));

  EXPECT_EQ(watcher.SeenDialogs()[0].text, "返回|前进|-|打印|查看源码|-|打印设置…");
  EXPECT_EQ(watcher.SeenDialogs()[1].text, "撤销|重做|-|剪切|复制|粘贴|删除|-|全选");
  EXPECT_EQ(watcher.SeenDialogs()[2].text, "复制");
}

// The page menu's Print opens the print dialog over the window, once the menu has closed.
TEST(InputLive, ChoosingPrintFromThePageMenuOpensThePrintDialog) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/input.html");
  // A menu answer must equal the whole label, so this picks 打印 and not 打印设置…. The print dialog has
  // no answer called "cancel" and is rejected, as for any it does not know.
  DialogWatcher watcher({"打印", "cancel"});
  RightClick(main, CentreOf(main, "#result") + QPoint(300, 0));
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  EXPECT_EQ(watcher.SeenDialogs().at(1).kind.toStdString(), "print");
}

TEST(InputLive, ChoosingViewSourceOpensTheSourceInAWindowOfItsOwn) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/input.html");
  DialogWatcher watcher({"查看源码"});
  RightClick(main, CentreOf(main, "#result") + QPoint(300, 0));
  ASSERT_TRUE(WaitFor([] { return mainClient->OpenPopupCount() == 1; }));
  engine::BrowserImpl* source = Impl(mainClient->OpenPopups().front());
  EXPECT_TRUE(WaitFor([&] { return source->Page()->url().scheme() == "view-source"; }));
}

TEST(InputLive, SpaceOutsideAFieldAlertsAndDoesNotScrollInsideItTypes) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/input.html");
  WaitUntilThePageTakesInput(main);
  QWidget* proxy = main->View()->focusProxy();
  QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, CentreOf(main, "#result") + QPoint(300, 0));

  {
    DialogWatcher watcher({"OK", "OK"});
    QTest::keyClick(proxy, Qt::Key_Space);
    QTest::keyClick(proxy, Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    for (const auto& seen : watcher.SeenDialogs()) EXPECT_EQ(seen.text, "You pressed the space bar!");
  }
  EXPECT_EQ(Js(main, "window.scrollY").toInt(), 0);

  // The page learns of the focused field a moment after the click, as a person's next key would.
  QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, CentreOf(main, "#field"));
  ASSERT_TRUE(WaitFor([&] { return proxy->testAttribute(Qt::WA_InputMethodEnabled); }));
  QTest::keyClicks(proxy, "a b");
  ASSERT_TRUE(WaitFor([&] { return Js(main, "document.getElementById('field').value").toString() == "a b"; }));
  QTest::keyClick(proxy, Qt::Key_Down);  // other keys reach the page
}

TEST(InputLive, EveryFieldThatTakesTextTakesSpacesTypedRightAfterTheClick) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/input.html");
  WaitUntilThePageTakesInput(main);
  QWidget* proxy = main->View()->focusProxy();
  // The one answer keeps the watcher looking: with an empty list it returns at once and an alert
  // would go unrecorded.
  DialogWatcher watcher({"OK"});  // an alert would be seen here

  const QString frameField = "document.getElementById('framed').contentDocument.getElementById('note')";
  Js(main, frameField + ".value = ''");
  struct Case {
    const char* selector;
    QString text;  // script reading what the element holds
  } cases[] = {
      {"#k-password", "document.querySelector('#k-password').value"},
      {"#k-email", "document.querySelector('#k-email').value"},
      {"#k-search", "document.querySelector('#k-search').value"},
      {"#k-tel", "document.querySelector('#k-tel').value"},
      {"#k-url", "document.querySelector('#k-url').value"},
      {"#area", "document.querySelector('#area').value"},
      {"#editable", "document.querySelector('#editable').textContent"},
      {"#framed", frameField + ".value"},
  };
  for (const Case& c : cases) {
    // No waiting for the engine to notice the focus: a person types at once.
    QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, CentreOf(main, c.selector));
    QTest::keyClicks(proxy, "a b");
    // Contains rather than equals, so text an element held before does no harm, while a lost space
    // ("ab") still fails.
    EXPECT_TRUE(WaitFor([&] { return Js(main, c.text).toString().contains("a b"); }))
        << c.selector << " holds " << Js(main, c.text).toString().toStdString();
  }
  // The message is evaluated only when the expectation fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(watcher.SeenDialogs().empty()) << watcher.SeenDialogs().front().text.toStdString();
}

TEST(InputLive, DeleteFromTheMenuDeletesTheSelectionInAFramedField) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/input.html");
  const QString field = "document.getElementById('framed').contentDocument.getElementById('note')";
  Js(main, field + ".value = '1234567890123456789012345678901234567890'");
  WaitUntilThePageTakesInput(main);
  const QPoint at = CentreOf(main, "#framed");
  QTest::mouseClick(main->View()->focusProxy(), Qt::LeftButton, Qt::NoModifier, at);
  // The frame's document has an active element of its own; the outer document would name only the
  // frame as focused.
  ASSERT_TRUE(WaitFor([&] { return Js(main, field + " === document.getElementById('framed').contentDocument.activeElement").toBool(); }));
  // Set after the click, since a click in the field collapses a selection. Offsets 10 to 40 cover
  // the last 30 of the 40 characters, so deleting them leaves "1234567890".
  Js(main, field + ".setSelectionRange(10, 40)");

  DialogWatcher watcher({"删除"});
  RightClick(main, at);
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  EXPECT_TRUE(WaitFor([&] { return Js(main, field + ".value").toString() == "1234567890"; }))
      << Js(main, field + ".value").toString().toStdString();
}

TEST(InputLive, AnExternalDragOfferingLinkIsRefused) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  // The events keep only a pointer to this, so it has to outlive them.
  QMimeData data;
  data.setText("dragged in");
  struct Case {
    Qt::DropActions actions;
    bool refused;
  } cases[] = {{Qt::CopyAction | Qt::LinkAction, true}, {Qt::CopyAction | Qt::MoveAction, false}};
  for (const Case& c : cases) {
    QDragEnterEvent enter(QPoint(100, 100), c.actions, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts out not accepted, so an accepted event afterwards means a handler took it. sendEvent
    // delivers before it returns, so the result can be read straight away.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(main->View(), &enter);
    // The engine takes every drag it is left with.
    EXPECT_EQ(enter.isAccepted(), !c.refused) << int(c.actions);
    // Ends the drag, so the second case starts as a new one.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(main->View(), &leave);
  }
}

}  // namespace

namespace {

// Opens the chooser of a file input and answers it; what the watcher saw of it.
DialogWatcher::Seen ChooseFile(engine::BrowserImpl* main, const QString& answer) {
  // One watcher serves all the clicks, and its single answer goes to the first chooser, which ends
  // the loop. At most ten clicks are made, each given 3 s to bring the chooser up.
  DialogWatcher watcher({answer});
  // A click that reaches the renderer before it takes input is lost; a person clicks again.
  for (int attempt = 0; attempt < 10 && !watcher.AllAnswered(); ++attempt) {
    QTest::mouseClick(main->View()->focusProxy(), Qt::LeftButton, Qt::NoModifier, CentreOf(main, "#file"));
    WaitFor([&] { return watcher.AllAnswered(); }, 3000);
  }
  // Not an ASSERT: a fatal assertion returns without a value, which this function cannot do. With
  // no chooser seen an empty Seen is returned, so at(0) is never reached on an empty list.
  EXPECT_TRUE(watcher.AllAnswered());
  return watcher.SeenDialogs().empty() ? DialogWatcher::Seen{} : watcher.SeenDialogs().at(0);
}

// The chooser offers what the input accepts and opens in Documents, then where the merchant last chose.
TEST(InputLive, AFileInputsChooserFollowsItsAcceptListAndTheLastFolderChosen) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/input.html");
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QDir().mkpath(documents);
  const DialogWatcher::Seen first = ChooseFile(main, "cancel");
  EXPECT_EQ(first.kind, "file");
  // The watcher writes detail as the name filters joined by ";;", then " @ ", then the folder. "A
  // (*.a);;B (*.b) @ /x" would give two filters here, and "/x" from section 1 onwards.
  const QStringList filters = first.detail.section(" @ ", 0, 0).split(";;");
  ASSERT_EQ(filters.size(), 4) << first.detail.toStdString();
  EXPECT_TRUE(filters[0].endsWith("(*.xlsx *.csv)")) << filters[0].toStdString();
  EXPECT_EQ(filters[3], "All files (*)");
  EXPECT_EQ(first.detail.section(" @ ", 1).toStdString(), documents.toStdString());
  EXPECT_EQ(Js(main, "document.getElementById('file').files.length").toInt(), 0);

  const QString elsewhere = HomeDir() + "/orders";
  QDir().mkpath(elsewhere);
  QFile sheet(elsewhere + "/今日订单.csv");
  ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
  sheet.write("order,state\n42,new\n");
  sheet.close();
  ChooseFile(main, "accept:" + sheet.fileName());
  EXPECT_TRUE(WaitFor([&] { return Js(main, "document.getElementById('file').files.length").toInt() == 1; }));
  // Opened once more just to read its starting folder, which must now be that of the accepted file
  // and no longer Documents.
  EXPECT_EQ(ChooseFile(main, "cancel").detail.section(" @ ", 1).toStdString(), elsewhere.toStdString());
}

}  // namespace
