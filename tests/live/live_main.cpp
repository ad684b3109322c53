// One test per process: the engine starts once, with its own home and working directory.
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/shell_app.h"
#include "client/startup_directory.h"
#include "engine/cef_app.h"
#include "live_support.h"
#include "private_bus.h"
#include "platform/qt/platform_window.h"
#include "shell/engine_settings.h"
#include "site.h"

namespace {
constexpr quint16 kPort = 47613;  // the origin the test build starts on
PlatformModule module;
QStringList requests;
QString workDir, homeDir;
}  // namespace

namespace live {
QString Origin() { return QStringLiteral("http://127.0.0.1:%1").arg(kPort); }
const QStringList& Requests() { return requests; }
QString WorkDir() { return workDir; }
QString HomeDir() { return homeDir; }
HINSTANCE LiveModule() { return &module; }
}  // namespace live

int main(int argc, char** argv) {
  // The engine's sub-processes run this very binary.
  module = PlatformModule{argc, argv};
  CefRefPtr<ShellApp> app(new ShellApp);
  const int subProcessCode = CefExecuteProcess(CefMainArgs(&module), app.get(), nullptr);
  if (subProcessCode >= 0) return subProcessCode;

  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  QTemporaryDir scratch;
  workDir = scratch.filePath("work");
  homeDir = scratch.filePath("home");
  QDir().mkpath(workDir);
  QDir().mkpath(homeDir);
  qputenv("HOME", homeDir.toLocal8Bit());
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    qputenv(var, (homeDir + "/." + QString(var).toLower()).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", scratch.filePath("runtime").toLocal8Bit());
  // An empty print service: the machine's printers are not the tests'. A test that prints to a queue
  // starts a print service of its own.
  qputenv("CUPS_SERVER", scratch.filePath("no-print-service.sock").toLocal8Bit());
  QDir().mkpath(scratch.filePath("runtime"));
  QFile::setPermissions(scratch.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QDir::setCurrent(workDir);
  live::PrivateBus bus;

  CaptureStartupDirectory();
  if (!CefInitialize(CefMainArgs(&module), EngineSettings(), app.get(), nullptr)) {
    // Without the engine every test would fail on a missing window; one plain line says why instead.
    std::fprintf(stderr, "live tests: the engine did not start (the reason is above); they need a display\n");
    bus.Stop();
    std::_Exit(1);
  }

  auto site = std::make_unique<DemoSite>();
  site->OnRequest([](const QString& line) { requests << line; });
  if (site->Listen(kPort) == 0) {
    std::fprintf(stderr, "live tests: 127.0.0.1:%u is taken; the test origin needs it\n", kPort);
    bus.Stop();
    std::_Exit(1);
  }
  live::StartTestClock();
  const int rc = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  bus.Stop();
  // Windows the test left open would hold the engine's shutdown; the process ends here.
  std::_Exit(rc);
}
