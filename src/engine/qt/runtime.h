// Process-wide engine state of the browser process.
#pragma once

#include <QApplication>
#include <QWebEngineProfile>
#include <memory>

#include "engine/cef_app.h"
#include "engine/qt/print_service.h"

namespace engine {

struct Runtime {
  std::unique_ptr<QApplication> application;
  std::unique_ptr<QWebEngineProfile> profile;
  std::unique_ptr<PrintService> printing;  // its jobs print from pages of the profile
  CefRefPtr<CefApp> app;
};

Runtime& TheRuntime();
// The profile every browser shares; null before initialisation.
QWebEngineProfile* Profile();
// Prints what pages hand over; null before initialisation.
PrintService* Printing();

}  // namespace engine
