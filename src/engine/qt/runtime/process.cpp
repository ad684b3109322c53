// Process start-up and shutdown, and the one message loop.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/core/qt_strings.h"
#include "engine/qt/runtime/desktop_environment.h"
#include "engine/qt/runtime/process_layout.h"
#include "engine/qt/runtime/quiet_heap.h"
#include "engine/qt/runtime/render_path.h"
#include "engine/qt/runtime/browser_process.h"
#include "engine/qt/testing.h"
#include "platform/qt/accessible_windows.h"
#include "platform/qt/display.h"
#include "platform/qt/reader_guard.h"
#include "platform/qt/reader_focus.h"
#include "platform/qt/platform_window.h"

namespace QtWebEngineCore {
int processMain(int argc, const char** argv);
}

namespace {

// The one way in from the engine's public calls to the process's services: set by CefInitialize, cleared by
// CefShutdown, read only by those calls. The engine's parts are handed what they use where they are made.
engine::BrowserProcess* running = nullptr;

class NoCustomSchemes : public CefSchemeRegistrar {
 public:
  bool AddCustomScheme(const CefString&, bool, bool, bool) override { return false; }
  IMPLEMENT_REFCOUNTING(NoCustomSchemes);
};

// The executable's own name, as messages and the desktop know it without being told otherwise.
std::string ProgramName(const CefMainArgs& args) {
  const char* path = args.instance && args.instance->argc > 0 ? args.instance->argv[0] : nullptr;
  return path ? QFileInfo(QString::fromLocal8Bit(path)).fileName().toStdString() : std::string();
}

bool IsSubProcess(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--type=", 7) == 0) return true;
  }
  return false;
}

bool HasSwitch(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return true;
  }
  return false;
}

void InstallTranslations(QApplication& application) {
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalogue : {"qtbase", "qtwebengine"}) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), QString::fromLatin1(catalogue), "_", dir))
      application.installTranslator(translator);
    else
      delete translator;
  }
}

}  // namespace

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> app, void*) {
  if (!args.instance || !IsSubProcess(args.instance->argc, args.instance->argv)) return -1;
  if (app) {
    CefRefPtr<CefSchemeRegistrar> registrar(new NoCustomSchemes);
    app->OnRegisterCustomSchemes(registrar);
  }
  // Renderers keep the heap a batch or a closed window freed. A thread of their own only where no sandbox has
  // to find the process with one thread (a zygote's children have none either).
  if (HasSwitch(args.instance->argc, args.instance->argv, "--no-sandbox") &&
      HasSwitch(args.instance->argc, args.instance->argv, "--type=renderer"))
    engine::ReturnQuietHeap();
  QCoreApplication core(args.instance->argc, args.instance->argv);
  return QtWebEngineCore::processMain(args.instance->argc, const_cast<const char**>(args.instance->argv));
}

bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> app, void*) {
  if (running || !args.instance) return false;
  // The toolkit aborts the process when it finds no display; say why and let start-up fail instead.
  if (const std::string problem = DisplayProblem(); !problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(args).c_str(), problem.c_str());
    return false;
  }

  // Sub-processes run as this very executable.
  const QByteArray self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toLocal8Bit();
  qputenv("QTWEBENGINEPROCESS_PATH", self.isEmpty() ? QByteArray("/proc/self/exe") : self);
  if (settings.no_sandbox) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // The engine reads its switches once, from its flags in the environment: the person's, then the engine's
  // own, then the application's.
  CefRefPtr<CefCommandLine> switches = CefCommandLine::CreateCommandLine();
  switches->InitFromString(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").toStdString());
  engine::ChooseProcessLayout(*switches, settings.no_sandbox);
  if (app) app->OnBeforeCommandLineProcessing(CefString(), switches);
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray::fromStdString(switches->GetCommandLineString().ToString()));
  engine::ChooseRenderPath();
  engine::FollowDesktopInputMethod();

  engine::PrintService::RegisterScheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  const QString id = settings.application_id.empty() ? QString::fromStdString(ProgramName(args))
                                                     : engine::ToQString(settings.application_id);
  QCoreApplication::setApplicationName(id);
  auto application = std::make_unique<QApplication>(args.instance->argc, args.instance->argv);
  application->setQuitOnLastWindowClosed(false);
  InstallTranslations(*application);
  engine::ExposePagesToScreenReaders();
  GuardAccessibilityBus();
  AnnounceDocumentFocus();
  InstallWindowAccessibility();

  if (app) {
    CefRefPtr<CefSchemeRegistrar> registrar(new NoCustomSchemes);
    app->OnRegisterCustomSchemes(registrar);
  }

  running = new engine::BrowserProcess(std::move(application), app, settings, id);
  if (app) {
    if (CefRefPtr<CefBrowserProcessHandler> handler = app->GetBrowserProcessHandler())
      handler->OnContextInitialized();
  }
  return true;
}

void CefRunMessageLoop() {
  if (running) QCoreApplication::exec();
}

void CefQuitMessageLoop() { QCoreApplication::exit(0); }

void CefShutdown() {
  // Nothing reaches the services while they go.
  std::unique_ptr<engine::BrowserProcess> ending(std::exchange(running, nullptr));
}

CefRefPtr<CefCookieManager> CefCookieManager::GetGlobalManager() { return running ? running->Cookies() : nullptr; }

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& info, CefRefPtr<CefClient> client, const CefString& url,
                                   const CefBrowserSettings&, CefRefPtr<CefRequestContext>) {
  QWidget* parent = WidgetOf(info.parent_window);
  if (!running || !parent) return false;
  running->Browsers().CreateChild(client, parent, QRect(info.x, info.y, info.width, info.height),
                                  QUrl(engine::ToQString(url)));
  return true;
}

// Qt's menus run inside the one event loop, so the engine needs no word of them.
void CefSetOSModalLoop(bool) {}

// For the live tests only: what the running engine's services are, to look at from outside.
namespace engine::testing {

QWebEngineProfile* Profile() { return running ? &running->Profile() : nullptr; }
PrintService* Printing() { return running ? &running->Printing() : nullptr; }
DesktopNotifications* Notifications() { return running ? &running->Notifications() : nullptr; }

}  // namespace engine::testing
