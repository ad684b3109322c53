#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>

#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

QString Documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString BodyText(engine::BrowserImpl* browser) {
  return Js(browser, "document.body ? document.body.innerText : ''").toString();
}

TEST(HostileLive, APageThatKeepsCrashingStopsBeingReloadedUntilThePersonAsks) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  const auto crashOn = [&](const QString& path) {
    Load(main, path);
    bool terminated = false;
    const auto connection =
        QObject::connect(main->Page(), &QWebEnginePage::renderProcessTerminated, [&] { terminated = true; });
    ::kill(static_cast<pid_t>(main->Page()->renderProcessPid()), SIGKILL);
    const bool ok = WaitFor([&] { return terminated; });
    QObject::disconnect(connection);
    return ok;
  };
  const QString start = QString::fromStdString(mainClient->StartUrl());
  for (int reload = 0; reload < 3; ++reload) {
    ASSERT_TRUE(crashOn("/member/home.jhtml"));
    ASSERT_TRUE(WaitFor([&] { return main->Page()->url().toString() == start && BodyText(main).contains("商家登录"); }))
        << "reload " << reload;
  }
  ASSERT_TRUE(crashOn("/member/home.jhtml"));
  ASSERT_TRUE(WaitFor([&] { return BodyText(main).contains("页面多次停止运行"); })) << BodyText(main).toStdString();

  // The person's way back starts a fresh round of recovery.
  WaitUntilThePageTakesInput(main);
  QTest::mouseClick(main->View()->focusProxy(), Qt::LeftButton, Qt::NoModifier, CentreOf(main, "a"));
  ASSERT_TRUE(WaitFor([&] { return main->Page()->url().toString() == start && BodyText(main).contains("商家登录"); }));
  ASSERT_TRUE(crashOn("/member/home.jhtml"));
  EXPECT_TRUE(WaitFor([&] { return main->Page()->url().toString() == start && BodyText(main).contains("商家登录"); }));
}

TEST(HostileLive, AHugeFailedUrlStillShowsTheErrorPage) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  main->Page()->load(QUrl("http://127.0.0.1:1/" + QString(750000, '/')));
  ASSERT_TRUE(WaitFor([&] { return BodyText(main).startsWith("Failed to load URL http://127.0.0.1:1//"); }))
      << BodyText(main).left(200).toStdString();
  EXPECT_TRUE(BodyText(main).contains("…"));
  EXPECT_TRUE(BodyText(main).contains(" with error net::ERR_")) << BodyText(main).right(200).toStdString();
}

TEST(HostileLive, ManyDownloadsAtOnceAskOneAtATimeAndLeaveNothingBehind) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  // A file of that name in the toolkit's download folder changes nothing.
  QDir().mkpath(HomeDir() + "/Downloads");
  QFile(HomeDir() + "/Downloads/月度报表.xlsx").open(QIODevice::WriteOnly);

  constexpr int kDownloads = 6;
  // Nobody clicked: the page's first download goes ahead, the rest wait for the merchant's leave.
  DialogWatcher watcher(QStringList(kDownloads, "cancel") << "box:Allow");
  int mostAtOnce = 0;
  QTimer counter;
  QObject::connect(&counter, &QTimer::timeout, [&] {
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) open += qobject_cast<QFileDialog*>(w) && w->isVisible();
    mostAtOnce = std::max(mostAtOnce, open);
  });
  counter.start(10);
  Load(main, "/demo/downloads.html");
  Js(main, QStringLiteral("for (var i = 0; i < %1; ++i) { var a = document.createElement('a');"
                          " a.href = '/downloads/report?n=' + i; a.download = ''; document.body.appendChild(a); a.click(); }")
               .arg(kDownloads));
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << [&] {
    QStringList kinds;
    for (const auto& seen : watcher.SeenDialogs()) kinds << seen.kind;
    return kinds.join(' ').toStdString() + "; downloads heard: " + Requests().filter("/downloads/").join(' ').toStdString();
  }();
  for (const auto& seen : watcher.SeenDialogs()) {
    if (seen.kind == "file") {
      EXPECT_EQ(seen.text, Documents() + "/月度报表.xlsx");
    }
  }
  EXPECT_EQ(mostAtOnce, 1);
  EXPECT_EQ(Js(main, "1").toInt(), 1);
  // The last cancelled one's hidden folder goes once the engine has stopped it.
  EXPECT_TRUE(WaitFor([&] {
    return QDir(Documents()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
  }));
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<QFileDialog*>(w) && w->isVisible());
}

}  // namespace

namespace {

// The windows the client holds, by the address each was opened for.
QStringList PopupAddresses() {
  QStringList addresses;
  for (const auto& popup : mainClient->OpenPopups()) addresses << Impl(popup)->Page()->requestedUrl().query();
  addresses.sort();
  return addresses;
}

// A frame of another origin opens no window its script alone asks for, by any road (a fresh frame it makes
// included); a click in it still opens one, and the merchant's own page opens windows as it always has.
TEST(HostileLive, AnAdOpensNoWindowWithoutAClickInIt) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/browser.html");
  Js(main, "window.addEventListener('message', function (e) { window.adSaid = e.data; });"
           "var ad = document.createElement('iframe'); ad.id = 'ad'; ad.style.cssText = 'width:300px;height:80px';"
           "ad.src = 'http://localhost:47613/demo/ad.html?try'; document.body.prepend(ad); 1");
  ASSERT_TRUE(WaitFor([&] { return Js(main, "window.adSaid || ''").toString() == "ad-tried"; }));
  // The merchant's own script opens windows by every road, without a click; the ad's attempts, made
  // before, have all been decided by then.
  Js(main, "window.open('/demo/popup.html?from=merchant', 'merchant');"
           "var a = document.createElement('a'); a.href = '/demo/popup.html?from=merchant-link'; a.target = '_blank';"
           "a.click();"
           "var f = document.createElement('form'); f.action = '/demo/popup.html'; f.target = 'merchant-form';"
           "f.innerHTML = '<input name=from value=merchant-form>'; document.body.appendChild(f); f.submit(); 1");
  const QStringList merchant{"from=merchant", "from=merchant-form", "from=merchant-link"};
  ASSERT_TRUE(WaitFor([&] { return PopupAddresses() == merchant; })) << PopupAddresses().join(", ").toStdString();
  // A person's click in the ad is a gesture of the ad's own.
  QTest::mouseClick(main->View()->focusProxy(), Qt::LeftButton, Qt::NoModifier, CentreOf(main, "#ad") - QPoint(120, 20));
  EXPECT_TRUE(WaitFor([&] { return PopupAddresses() == QStringList{"from=ad-click"} + merchant; }))
      << PopupAddresses().join(", ").toStdString();
}

}  // namespace
