#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QProcess>
#include <QWidget>

#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

// What a person does from the taskbar, through the window manager.
void Taskbar(const QStringList& command) {
  QProcess tool;
  tool.start(command.first(), command.mid(1));
  tool.waitForFinished(30000);
}

// Minimised, the page is hidden at its own size; restored, it is shown at once at that size.
TEST(WindowLive, MinimisedThePageIsHiddenAtItsSizeAndRestoredItIsBack) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  QWidget* frame = main->View()->window();
  ASSERT_TRUE(WaitFor([&] { return frame->isMaximized() && main->View()->size() == frame->size(); }));
  const QString size = Js(main, "innerWidth + 'x' + innerHeight").toString();
  Js(main, "window.seen = [];"
           "addEventListener('resize', function () { seen.push('resize ' + innerWidth + 'x' + innerHeight); });"
           "document.addEventListener('visibilitychange', function () {"
           "  seen.push(document.visibilityState + ' ' + innerWidth + 'x' + innerHeight); });");
  const QString id = QString::number(frame->winId());

  Taskbar({"xdotool", "windowminimize", "--sync", id});
  ASSERT_TRUE(WaitFor([&] { return Js(main, "document.visibilityState").toString() == "hidden"; }));
  // X11 tells of no new size on the way back; the frame must show and refit the browser itself.
  Taskbar({"wmctrl", "-i", "-a", id});
  ASSERT_TRUE(WaitFor([&] { return Js(main, "document.visibilityState").toString() == "visible"; }));
  EXPECT_TRUE(WaitFor([&] { return !frame->isMinimized() && main->View()->size() == frame->size(); }))
      << main->View()->width() << "x" << main->View()->height();
  // A late word of the maximised size it already had is no change; any other size is.
  QStringList seen = Js(main, "seen.join()").toString().split(',');
  seen.removeAll("resize " + size);
  EXPECT_EQ(seen.join(',').toStdString(), ("hidden " + size + ",visible " + size).toStdString());
}

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(WindowLive, AnEmptyClassWindowShowsTheSystemWindowColour) {
  WNDCLASSEXW cls;
  cls.lpfnWndProc = PlainProc;
  cls.hbrBackground = COLOR_WINDOW + 1;
  cls.lpszClassName = L"PLAIN";
  RegisterClassExW(&cls);
  HWND hwnd = CreateWindowExW(0, L"PLAIN", L"plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr,
                              nullptr, LiveModule(), nullptr);
  ASSERT_NE(hwnd, nullptr);
  QWidget* widget = WidgetOf(hwnd);
  ASSERT_TRUE(WaitFor([&] { return widget->isVisible(); }));
  const QImage shot = widget->grab().toImage();
  // A window's background: white on a default desktop, not the grey of dialogs.
  EXPECT_EQ(shot.pixelColor(100, 75), widget->palette().color(QPalette::Base));
  EXPECT_EQ(shot.pixelColor(100, 75), QColor(Qt::white));
  DestroyWindow(hwnd);
}

TEST(WindowLive, APopupTakesThePagesSizeAndTheApplicationsIdentity) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  QWidget* frame = main->View()->window();
  const QRect screen = frame->screen()->availableGeometry();
  struct Case {
    const char* features;
    QSize size;
  } cases[] = {
      {"width=600,height=400,left=100,top=80", QSize(600, 400)},
      {"width=9000,height=9000", screen.size()},  // kept on the screen
  };
  for (const Case& c : cases) {
    const size_t before = mainClient->OpenPopupCount();
    Js(main, QStringLiteral("window.open('/demo/pay.html', 'pay%1', '%2')").arg(before).arg(c.features));
    ASSERT_TRUE(WaitFor([&] { return mainClient->OpenPopupCount() == before + 1; })) << c.features;
    engine::BrowserImpl* popup = Impl(mainClient->OpenPopups().back());
    QWidget* window = popup->View()->window();
    EXPECT_TRUE(WaitFor([&] { return window->isVisible() && window->size() == c.size; }))
        << c.features << ": " << window->width() << "x" << window->height();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("商家客户端"));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(window->property("x11ClassName"), frame->property("x11ClassName"));
    EXPECT_TRUE(WaitFor([&] { return popup->Page()->url().path() == "/demo/pay.html"; }));
    // The page's title changes no window text.
    EXPECT_TRUE(WaitFor([&] { return popup->Page()->title() == "支付"; }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("商家客户端"));
  }
}

}  // namespace
