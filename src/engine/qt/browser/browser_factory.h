// Makes browsers and equips each with what the process's services do for its page.
#pragma once

#include <QUrl>
#include <QWebEngineProfile>

#include "engine/qt/browser/browser_impl.h"
#include "engine/qt/browser/popup_maker.h"

namespace engine {

class BrowserPage;
class BrowserView;
class ChooserFolder;
class DesktopNotifications;
class PrintService;

class BrowserFactory : public PopupMaker {
 public:
  // What every browser's page is given; each outlives the factory's browsers' pages. |printing| and
  // |notifications| may be null: pages then print nothing and notify nobody.
  struct Services {
    QWebEngineProfile& profile;
    ChooserFolder& chooserFolder;
    PrintService* printing;
    DesktopNotifications* notifications;
  };
  explicit BrowserFactory(Services services) : services_(services) {}
  BrowserFactory(const BrowserFactory&) = delete;
  BrowserFactory& operator=(const BrowserFactory&) = delete;

  // A browser whose view is a child of |parent| at |bounds|, loading |url|. The client hears of it once
  // the current call has returned.
  CefRefPtr<BrowserImpl> CreateChild(CefRefPtr<CefClient> client, QWidget* parent, const QRect& bounds,
                                     const QUrl& url);
  CefRefPtr<BrowserImpl> CreatePopup(CefRefPtr<CefClient> client, const CefWindowInfo& info,
                                     QWidget* opener) override;

 private:
  // The one place a browser's parts meet the process-wide services.
  BrowserPage* MakePage(const CefRefPtr<BrowserImpl>& browser, BrowserView* view);

  const Services services_;
};

}  // namespace engine
