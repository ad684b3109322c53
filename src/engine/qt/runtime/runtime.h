// Process-wide engine state of the browser process.
#pragma once

#include <QApplication>
#include <QWebEngineProfile>
#include <memory>

#include "engine/cef_app.h"
#include "engine/qt/dialogs/file_chooser.h"
#include "engine/qt/notifications/desktop_notifications.h"
#include "engine/qt/printing/print_service.h"
#include "engine/qt/downloads/download_limiter.h"
#include "engine/qt/downloads/engine_leftovers.h"
#include "engine/qt/downloads/partial_download.h"

namespace engine {

struct Runtime {
  std::unique_ptr<QApplication> application;
  std::unique_ptr<RunningInstance> instance;  // held while this run lasts
  std::unique_ptr<QWebEngineProfile> profile;
  std::unique_ptr<PrintService> printing;  // its jobs print from pages of the profile
  std::unique_ptr<DesktopNotifications> notifications;
  std::unique_ptr<PartialDownloads> downloads;  // downloads waiting for the person's answer
  std::unique_ptr<DownloadLimiter> downloadLimiter;  // downloads nobody asked for wait for leave
  CefRefPtr<CefApp> app;
  ChooserFolder chooserFolder;  // where the pages' file choosers open next
};

Runtime& TheRuntime();
// The profile every browser shares; null before initialisation.
QWebEngineProfile* Profile();
// Prints what pages hand over; null before initialisation.
PrintService* Printing();

}  // namespace engine
