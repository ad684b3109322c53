// The page of one browser: turns the engine's page events into handler calls.
#pragma once

#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

#include "engine/qt/browser/browser_impl.h"
#include "engine/qt/browser/popup_guard.h"
#include "engine/qt/browser/popup_maker.h"
#include "engine/qt/dialogs/file_chooser.h"
#include "engine/qt/downloads/download_host.h"

namespace engine {

class BrowserPage : public QWebEnginePage, public DownloadingPage {
 public:
  // |popups| makes the windows the page opens; it and |chooserFolder| outlive the page.
  BrowserPage(QWebEngineProfile* profile, CefRefPtr<BrowserImpl> browser, ChooserFolder& chooserFolder,
              PopupMaker& popups);
  CefRefPtr<BrowserImpl> Browser() const { return browser_; }
  CefRefPtr<DownloadHost> DownloadHostOf() const override { return browser_; }
  // The page of the window this page opened last, while it is open.
  BrowserPage* NewestPopup() const { return newestPopup_; }
  // While |holder| lives, the page outlives its browser's close: a print of it runs to its end.
  void HoldFor(QObject* holder);

 protected:
  bool event(QEvent* event) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                const QString& sourceId) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                        QString* result) override;
  QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                          const QStringList& acceptedMimeTypes) override;

 private:
  void OnLoadingChanged(const QWebEngineLoadingInfo& info);
  void OnNewWindowRequested(QWebEngineNewWindowRequest& request);
  // Takes in, as a popup's page, the window the opener's script asked for.
  void Adopt(QWebEngineNewWindowRequest& request);
  void OnFeaturePermissionRequested(const QUrl& origin, Feature feature);
  void OnRenderProcessTerminated(RenderProcessTerminationStatus status, int exitCode);
  void ReportUnknownScheme(const QUrl& url);
  // Asks the client whether the desktop may open |url|, and opens it if so.
  void OfferToDesktop(const QUrl& url);

  CefRefPtr<BrowserImpl> browser_;
  ChooserFolder& chooserFolder_;  // the profile's, which outlives its pages
  PopupMaker& popups_;
  PopupGuard popupGuard_;
  QPointer<BrowserPage> newestPopup_;
  QPointer<QObject> holder_;
  bool deleteAsked_ = false;
};

// Schemes the engine loads itself; any other goes through protocol execution.
bool EngineLoadsScheme(const QString& scheme);

}  // namespace engine
