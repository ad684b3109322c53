// The browser process's application and services: made once when the engine starts, gone when it shuts
// down. Each part is handed, where it is made, what it uses of them; nothing reaches them otherwise.
#pragma once

#include <QApplication>
#include <QString>
#include <QWebEngineProfile>
#include <memory>

#include "engine/cef_app.h"
#include "engine/qt/browser/browser_factory.h"
#include "engine/qt/dialogs/file_chooser.h"
#include "engine/qt/downloads/download_limiter.h"
#include "engine/qt/downloads/engine_leftovers.h"
#include "engine/qt/downloads/partial_download.h"
#include "engine/qt/notifications/desktop_notifications.h"
#include "engine/qt/printing/print_service.h"
#include "engine/qt/runtime/cookie_manager.h"

namespace engine {

class BrowserProcess {
 public:
  // Takes over |application|, made by the caller with the process's arguments; |app| is the client's.
  BrowserProcess(std::unique_ptr<QApplication> application, CefRefPtr<CefApp> app, const CefSettings& settings,
                 const QString& applicationId);
  // The services go in the order they depend on each other; the application last.
  ~BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;

  BrowserFactory& Browsers() { return *browsers_; }
  QWebEngineProfile& Profile() { return *profile_; }
  PrintService& Printing() { return *printing_; }
  DesktopNotifications& Notifications() { return *notifications_; }
  CefRefPtr<CefCookieManager> Cookies() { return cookies_; }

 private:
  std::unique_ptr<QApplication> application_;
  CefRefPtr<CefApp> app_;
  std::unique_ptr<RunningInstance> instance_;  // held while this run lasts
  std::unique_ptr<QWebEngineProfile> profile_;
  CefRefPtr<CefCookieManager> cookies_{new CookieManager};  // the profile's, as the client sees it
  ChooserFolder chooserFolder_;  // where the pages' file choosers open next
  std::unique_ptr<PrintService> printing_;  // its jobs print from pages of the profile
  std::unique_ptr<DesktopNotifications> notifications_;
  std::unique_ptr<PartialDownloads> downloads_;  // downloads waiting for the person's answer
  std::unique_ptr<DownloadLimiter> downloadLimiter_;  // downloads nobody asked for wait for leave
  std::unique_ptr<BrowserFactory> browsers_;
};

}  // namespace engine
