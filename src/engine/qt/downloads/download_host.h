// What a download needs of the browser whose page asked for it, which implements it.
#pragma once

#include <QWebEnginePage>

#include "engine/cef_download_handler.h"
#include "engine/qt/callbacks/handler_host.h"
#include "engine/qt/dialogs/dialog_host.h"

namespace engine {

class DownloadHost : public virtual DialogHost, public virtual HandlerHost {
 public:
  // The client's download handler; null when there is none, and nothing is downloaded.
  virtual CefRefPtr<CefDownloadHandler> DownloadHandler() = 0;
  // The page the downloads come from; null once it has gone.
  virtual QWebEnginePage* WebPage() const = 0;
  // Clicks and keys in the browser so far: what the page downloads since the last one, nobody asked for.
  virtual unsigned InputCount() const = 0;
};

// A browser's page names the host of its downloads; the engine's other pages download nothing.
class DownloadingPage {
 public:
  virtual CefRefPtr<DownloadHost> DownloadHostOf() const = 0;

 protected:
  ~DownloadingPage() = default;
};

}  // namespace engine
