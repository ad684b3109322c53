// Process start-up and shutdown, and the one message loop.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>
#include <QWebEngineSettings>
#include <cstdio>
#include <cstring>

#include "engine/core/qt_strings.h"
#include "engine/qt/runtime/desktop_environment.h"
#include "engine/qt/downloads/download_bridge.h"
#include "engine/qt/runtime/process_layout.h"
#include "engine/qt/runtime/render_path.h"
#include "engine/qt/runtime/runtime.h"
#include "platform/qt/accessible_windows.h"
#include "platform/qt/display.h"
#include "platform/qt/reader_guard.h"
#include "platform/qt/reader_focus.h"
#include "platform/qt/platform_window.h"

namespace QtWebEngineCore {
int processMain(int argc, const char** argv);
}

namespace engine {

Runtime& TheRuntime() {
  static Runtime runtime;
  return runtime;
}

QWebEngineProfile* Profile() { return TheRuntime().profile.get(); }

PrintService* Printing() { return TheRuntime().printing.get(); }

}  // namespace engine

namespace {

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

void ConfigureProfile(QWebEngineProfile& profile) {
  QWebEngineSettings* settings = profile.settings();
  // Load errors are the client's to show.
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  // Unknown schemes are decided per navigation; the desktop is never asked directly.
  settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  // What a Chromium browser gives a page: PDFs in its own viewer, clipboard
  // writes (reading stays closed), and fullscreen on request.
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
  settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
  settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
  settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
  settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  // Printed without background colours and pictures unless the page asks for them, as Chromium prints.
  settings->setAttribute(QWebEngineSettings::PrintElementBackgrounds, false);
}

}  // namespace

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> app, void*) {
  if (!args.instance || !IsSubProcess(args.instance->argc, args.instance->argv)) return -1;
  if (app) {
    CefRefPtr<CefSchemeRegistrar> registrar(new NoCustomSchemes);
    app->OnRegisterCustomSchemes(registrar);
  }
  QCoreApplication core(args.instance->argc, args.instance->argv);
  return QtWebEngineCore::processMain(args.instance->argc, const_cast<const char**>(args.instance->argv));
}

bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> app, void*) {
  engine::Runtime& runtime = engine::TheRuntime();
  if (runtime.application || !args.instance) return false;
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
  runtime.application = std::make_unique<QApplication>(args.instance->argc, args.instance->argv);
  runtime.application->setQuitOnLastWindowClosed(false);
  InstallTranslations(*runtime.application);
  engine::ExposePagesToScreenReaders();
  GuardAccessibilityBus();
  AnnounceDocumentFocus();
  InstallWindowAccessibility();

  runtime.app = app;
  if (app) {
    CefRefPtr<CefSchemeRegistrar> registrar(new NoCustomSchemes);
    app->OnRegisterCustomSchemes(registrar);
  }

  // What the engine wrote of downloads in a run that was killed stays for good unless cleared here, and only
  // while no other run of the program may be writing its own. It writes them in the desktop's data folder.
  runtime.instance =
      engine::RunningInstance::Take(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
  if (runtime.instance && runtime.instance->Alone())
    engine::RemoveEngineTemporaries(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  if (runtime.instance) runtime.instance->Share();

  // Off the record: no cookies or cache on disk between runs.
  runtime.profile = std::make_unique<QWebEngineProfile>();
  ConfigureProfile(*runtime.profile);
  runtime.printing = std::make_unique<engine::PrintService>(*runtime.profile);
  runtime.notifications = std::make_unique<engine::DesktopNotifications>(
      *runtime.profile,
      engine::DesktopNotifications::Names{
          id, settings.application_name.empty() ? id : engine::ToQString(settings.application_name),
          // Chromium's own label for the default action on this desktop.
          settings.notification_action_label.empty() ? QStringLiteral("Activate")
                                                     : engine::ToQString(settings.notification_action_label),
          settings.notification_overflow_text.empty() ? QStringLiteral("%d more notifications")
                                                      : engine::ToQString(settings.notification_overflow_text)});
  runtime.printing->TellTroublesAlsoOn(runtime.notifications.get());
  runtime.downloads = std::make_unique<engine::PartialDownloads>();
  runtime.downloadLimiter = std::make_unique<engine::DownloadLimiter>();
  engine::ConnectDownloads(*runtime.profile, *runtime.downloadLimiter, *runtime.downloads);

  if (app) {
    if (CefRefPtr<CefBrowserProcessHandler> handler = app->GetBrowserProcessHandler())
      handler->OnContextInitialized();
  }
  return true;
}

void CefRunMessageLoop() {
  if (QCoreApplication::instance()) QCoreApplication::exec();
}

void CefQuitMessageLoop() { QCoreApplication::exit(0); }

void CefShutdown() {
  engine::Runtime& runtime = engine::TheRuntime();
  // Pages closed during the loop wait for their deferred deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  runtime.downloadLimiter.reset();
  runtime.downloads.reset();
  if (runtime.printing) runtime.printing->TellTroublesAlsoOn(nullptr);  // the desktop's notices go first
  runtime.notifications.reset();
  runtime.printing.reset();
  // Pages a print held past their close go with their prints, before the profile they belong to.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  runtime.profile.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  runtime.app = nullptr;
  runtime.application.reset();
}

// Qt's menus run inside the one event loop, so the engine needs no word of them.
void CefSetOSModalLoop(bool) {}
