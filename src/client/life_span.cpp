// The client object itself and how browsers come and go.
#include "client/shell_client.h"
#include "client/start_page.h"
#include "engine/cef_app.h"
#include "engine/cef_task.h"
#include "platform/win_api.h"

// Counts the browsers of every client in the process, popups included. OnAfterCreated raises it,
// OnBeforeClose lowers it, and reaching zero ends the message loop.
int browsersAlive = 0;

ShellClient::ShellClient() : ShellClient(MerchantStartUrl()) {}

ShellClient::ShellClient(std::string startUrl) : startUrl(std::move(startUrl)) {}

ShellClient::~ShellClient() = default;

CefRefPtr<CefBrowser> ShellClient::MainBrowser() {
  base::AutoLock lock(stateLock);
  return mainBrowser;
}

int ShellClient::MainBrowserId() {
  base::AutoLock lock(stateLock);
  return mainBrowserId;
}

bool ShellClient::IsExitConfirmed() {
  base::AutoLock lock(stateLock);
  return exitConfirmed;
}

size_t ShellClient::OpenPopupCount() const {
  base::AutoLock lock(stateLock);
  return openPopups.size();
}

// Returns a copy, so the caller can walk it without the lock; its references keep the browser
// objects alive even if one closes meanwhile.
std::list<CefRefPtr<CefBrowser>> ShellClient::OpenPopups() const {
  base::AutoLock lock(stateLock);
  return openPopups;
}

void ShellClient::AttachFrameWindow(HWND frame) {
  if (!CefCurrentlyOn(TID_UI)) {
    // The task holds a reference, so the client outlives the wait. The second call arrives on the
    // UI thread and stores the handle, which no lock guards.
    CefRefPtr<ShellClient> self(this);
    CefPostTask(TID_UI, CefCreateClosureTask([self, frame] { self->AttachFrameWindow(frame); }));
    return;
  }
  frameWindow = frame;
}

bool ShellClient::OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>, const CefString&,
                                const CefString&, const CefPopupFeatures&, CefWindowInfo&, CefRefPtr<CefClient>&,
                                CefBrowserSettings&, bool*) {
  // True cancels the popup, so a windowless browser opens none.
  return browser->GetHost()->IsWindowRenderingDisabled();
}

void ShellClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  CreateQueryRouterIfNeeded();

  bool popup = false;
  {
    base::AutoLock lock(stateLock);
    // The first browser takes the main slot, even if it is a popup; the slot is empty again once
    // that browser closes.
    if (!mainBrowser) {
      mainBrowser = browser;
      mainBrowserId = browser->GetIdentifier();
    } else if (browser->IsPopup()) {
      openPopups.push_back(browser);
      popup = true;
    }
  }
  if (popup) {
    CefRefPtr<CefBrowserHost> host = browser->GetHost();
    CefPostTask(TID_UI, CefCreateClosureTask([host] { host->SetFocus(true); }));
  }

  ++browsersAlive;

  // Re-laying out the frame makes it fit the new browser to its client area.
  RECT rect;
  GetClientRect(frameWindow, &rect);
  HDWP batch = BeginDeferWindowPos(1);
  batch = DeferWindowPos(batch, frameWindow, nullptr, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, SWP_NOZORDER);
  EndDeferWindowPos(batch);
}

bool ShellClient::DoClose(CefRefPtr<CefBrowser> browser) {
  // Asked before the lock is taken, so that other threads reading the state are not held up while
  // the person decides. Any answer but Yes returns true, which cancels the close.
  const int answer = MessageBoxW(nullptr, L"你确定要退出商家客户端吗？", L"商家客户端", MB_YESNO | MB_ICONQUESTION);
  if (answer != IDYES) return true;

  base::AutoLock lock(stateLock);
  if (mainBrowserId == browser->GetIdentifier()) exitConfirmed = true;
  return false;
}

void ShellClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  if (queryRouter) queryRouter->OnBeforeClose(browser);

  {
    base::AutoLock lock(stateLock);
    if (mainBrowserId == browser->GetIdentifier()) {
      mainBrowser = nullptr;
    } else if (browser->IsPopup()) {
      for (auto it = openPopups.begin(); it != openPopups.end(); ++it) {
        if ((*it)->IsSame(browser)) {
          openPopups.erase(it);
          break;
        }
      }
    }
  }

  // With a main browser and one popup the count is 2: closing the main one leaves 1 and the loop
  // runs on, closing the popup gives 0 and quits. The router has already been told of this browser
  // above, so it can go.
  if (--browsersAlive == 0) {
    TearDownQueryRouter();
    CefQuitMessageLoop();
  }
}
