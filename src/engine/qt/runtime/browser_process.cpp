#include "engine/qt/runtime/browser_process.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QWebEngineSettings>

#include "engine/core/qt_strings.h"
#include "engine/qt/downloads/download_bridge.h"

namespace engine {

namespace {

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

QString OrDefault(const CefString& text, const QString& otherwise) {
  return text.empty() ? otherwise : ToQString(text);
}

}  // namespace

BrowserProcess::BrowserProcess(std::unique_ptr<QApplication> application, CefRefPtr<CefApp> app,
                               const CefSettings& settings, const QString& applicationId)
    : application_(std::move(application)), app_(std::move(app)) {
  // What the engine wrote of downloads in a run that was killed stays for good unless cleared here, and only
  // while no other run of the program may be writing its own. It writes them in the desktop's data folder.
  instance_ = RunningInstance::Take(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
  if (instance_ && instance_->Alone())
    RemoveEngineTemporaries(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  if (instance_) instance_->Share();

  // Off the record: no cookies or cache on disk between runs.
  profile_ = std::make_unique<QWebEngineProfile>();
  ConfigureProfile(*profile_);
  printing_ = std::make_unique<PrintService>(*profile_);
  notifications_ = std::make_unique<DesktopNotifications>(
      *profile_, DesktopNotifications::Names{
                     applicationId, OrDefault(settings.application_name, applicationId),
                     // Chromium's own label for the default action on this desktop.
                     OrDefault(settings.notification_action_label, QStringLiteral("Activate")),
                     OrDefault(settings.notification_overflow_text, QStringLiteral("%d more notifications"))});
  printing_->TellTroublesAlsoOn(notifications_.get());
  downloads_ = std::make_unique<PartialDownloads>();
  downloadLimiter_ = std::make_unique<DownloadLimiter>();
  ConnectDownloads(*profile_, *downloadLimiter_, *downloads_);
  browsers_ = std::make_unique<BrowserFactory>(
      BrowserFactory::Services{*profile_, chooserFolder_, printing_.get(), notifications_.get()});
}

BrowserProcess::~BrowserProcess() {
  // Pages closed during the loop wait for their deferred deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  downloadLimiter_.reset();
  downloads_.reset();
  printing_->TellTroublesAlsoOn(nullptr);  // the desktop's notices go first
  notifications_.reset();
  printing_.reset();
  // Pages a print held past their close go with their prints, before the profile they belong to.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  profile_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The pages' maker of popups goes once no page is left to ask it.
  browsers_.reset();
  instance_.reset();
  app_ = nullptr;
  application_.reset();
}

}  // namespace engine
