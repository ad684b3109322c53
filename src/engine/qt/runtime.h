// Process-wide engine state of the browser process.
#pragma once

#include <QApplication>
#include <QWebEngineProfile>
#include <memory>

#include "engine/cef_app.h"

namespace engine {

struct Runtime {
  std::unique_ptr<QApplication> application;
  std::unique_ptr<QWebEngineProfile> profile;
  CefRefPtr<CefApp> app;
};

Runtime& TheRuntime();
// The profile every browser shares; null before initialisation.
QWebEngineProfile* Profile();

}  // namespace engine
