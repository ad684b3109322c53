// The one client through which the engine reaches the program for every browser.
#pragma once

#include <list>
#include <memory>
#include <set>
#include <string>

#include "client/crash_recovery.h"
#include "client/print_rules.h"
#include "engine/base/lock.h"
#include "engine/cef_client.h"
#include "engine/cef_context_menu_handler.h"
#include "engine/cef_dialog_handler.h"
#include "engine/cef_display_handler.h"
#include "engine/cef_download_handler.h"
#include "engine/cef_drag_handler.h"
#include "engine/cef_geolocation_handler.h"
#include "engine/cef_jsdialog_handler.h"
#include "engine/cef_keyboard_handler.h"
#include "engine/cef_life_span_handler.h"
#include "engine/cef_load_handler.h"
#include "engine/cef_message_router.h"
#include "engine/cef_permission_handler.h"
#include "engine/cef_print_policy_handler.h"
#include "engine/cef_render_handler.h"
#include "engine/cef_request_handler.h"

// Browsers that exist in this process; reaching 0 ends the message loop.
extern int browsersAlive;

// One reference-counted object stands behind all these interfaces: the getters below return this
// object itself, so a handler the engine holds keeps the whole client alive. Virtual inheritance
// from CefBase leaves a single reference count for CefClient and the handlers to share.
class ShellClient : public CefClient,
                    public CefContextMenuHandler,
                    public CefDialogHandler,
                    public CefDisplayHandler,
                    public CefDownloadHandler,
                    public CefDragHandler,
                    public CefGeolocationHandler,
                    public CefJSDialogHandler,
                    public CefKeyboardHandler,
                    public CefLifeSpanHandler,
                    public CefLoadHandler,
                    public CefPermissionHandler,
                    public CefPrintPolicyHandler,
                    public CefRenderHandler,
                    public CefRequestHandler {
 public:
  ShellClient();
  // The address also decides which prints may skip the dialog: its origin is what MayPrintDirectly
  // compares with. One without "://" has no origin there, so no print goes directly.
  explicit ShellClient(std::string startUrl);
  // Runs when the last reference goes. The source behind the print rules dialog holds one, so the
  // client outlives that dialog's use of it.
  ~ShellClient() override;

  // Accessors, callable from any thread.
  std::string StartUrl() const { return startUrl; }
  // Returns a counted reference, so the caller's browser object stays valid even if mainBrowser
  // changes afterwards.
  CefRefPtr<CefBrowser> MainBrowser();
  int MainBrowserId();
  bool IsExitConfirmed();
  // frameWindow belongs to the UI thread, so after a call from another thread it may still be null
  // for a while.
  void AttachFrameWindow(HWND frame);

  // The full path a download is proposed under; empty when Documents is unavailable.
  static std::string MakeDownloadTarget(const std::string& suggestedName);

  // CefClient
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  CefRefPtr<CefDialogHandler> GetDialogHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  // The class doesn't implement CefFocusHandler, so there is no object to hand out.
  CefRefPtr<CefFocusHandler> GetFocusHandler() override { return nullptr; }
  CefRefPtr<CefGeolocationHandler> GetGeolocationHandler() override { return this; }
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override { return this; }
  CefRefPtr<CefPrintPolicyHandler> GetPrintPolicyHandler() override { return this; }
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  // Page queries reach CEF's message router only through messages forwarded from here; true tells
  // the engine the message was taken.
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId sourceProcess,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefContextMenuHandler
  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) override;
  // Command ids of the program's own start at MENU_ID_USER_FIRST, apart from the engine's. False
  // leaves the command to the engine.
  bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefContextMenuParams> params, int commandId,
                            cef_event_flags_t eventFlags) override;

  // CefDialogHandler
  bool OnFileDialog(CefRefPtr<CefBrowser> browser, cef_file_dialog_mode_t mode, const CefString& title,
                    const CefString& defaultFileName, const std::vector<CefString>& acceptTypes,
                    CefRefPtr<CefFileDialogCallback> callback) override;

  // CefDisplayHandler
  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& url) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  bool OnConsoleMessage(CefRefPtr<CefBrowser> browser, const CefString& message, const CefString& source,
                        int line) override;

  // CefDownloadHandler
  void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> downloadItem,
                        const CefString& suggestedName, CefRefPtr<CefBeforeDownloadCallback> callback) override;
  // CEF calls this repeatedly for one download, and may do so before OnBeforeDownload, when no
  // target path is set yet.
  void OnDownloadUpdated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> downloadItem,
                         CefRefPtr<CefDownloadItemCallback> callback) override;

  // CefDragHandler
  bool OnDragEnter(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDragData> dragData,
                   CefDragOperationsMask mask) override;

  // CefGeolocationHandler
  bool OnRequestGeolocationPermission(CefRefPtr<CefBrowser> browser, const CefString& requestingUrl,
                                      int requestId, CefRefPtr<CefGeolocationCallback> callback) override;

  // CefPermissionHandler
  bool OnShowPermissionPrompt(CefRefPtr<CefBrowser> browser, uint64_t promptId, const CefString& requestingOrigin,
                              uint32_t requestedPermissions, CefRefPtr<CefPermissionPromptCallback> callback) override;

  // CefPrintPolicyHandler
  CefString GetDirectQueue(CefRefPtr<CefBrowser> browser, const CefPrintRequest& request) override;
  // Needs the printing frame and the main frame both at the start page's origin, with
  // underAnotherSite false. The engine's own prints have an empty frameOrigin and so get the
  // dialog. GetDirectQueue and OnPrinted both go through this test, so a rule is made and used
  // under the same condition.
  bool MayPrintDirectly(CefRefPtr<CefBrowser> browser, const CefPrintRequest& request) override;
  // Fills the proposal from this run's memory, whatever site prints. If the last "100x150" print
  // went to a file, LastQueue gives an empty queue, so toFile becomes true and printer stays
  // empty. With no earlier print of that size, both keep their defaults.
  void GetProposal(CefRefPtr<CefBrowser> browser, const CefPrintRequest& request, CefPrintProposal& proposal) override;
  // Remembers where the print went before looking at |fromNowOn|, so the next proposal follows
  // even a print that makes no rule. A rule needs |fromNowOn|, a printer and MayPrintDirectly; the
  // result is then that of PrintRules::Set, false when the rule could not be saved.
  bool OnPrinted(CefRefPtr<CefBrowser> browser, const CefPrintRequest& request, const CefString& printer,
                 const CefString& file, bool fromNowOn) override;
  // The merchant's print rules and the memory of his last prints; read from his settings when first needed.
  PrintRules& Rules();
  // The context menu's command that shows them.
  static constexpr int kPrintSettingsCommand = MENU_ID_USER_FIRST;
  // The dialog opens only after the caller has returned, so it gets a source with its own
  // reference to this client. The source asks Rules() afresh at each call and keeps no copy that
  // could go stale.
  void ShowPrintSettings(CefRefPtr<CefBrowser> browser);

  // CefJSDialogHandler
  bool OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& originUrl, const CefString& acceptLang,
                  cef_jsdialog_type_t dialogType, const CefString& messageText,
                  const CefString& defaultPromptText, CefRefPtr<CefJSDialogCallback> callback,
                  bool& suppressMessage) override;
  // A close with force=false can come through here before DoClose, when the page objects to being
  // left.
  bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser, const CefString& messageText, bool isReload,
                            CefRefPtr<CefJSDialogCallback> callback) override;
  void OnResetDialogState(CefRefPtr<CefBrowser> browser) override;

  // CefKeyboardHandler
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event, CefEventHandle osEvent,
                     bool* isKeyboardShortcut) override;
  // Comes after the page has had its chance at the key; what must work regardless of the page
  // belongs in OnPreKeyEvent.
  bool OnKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event, CefEventHandle osEvent) override;

  // CefLifeSpanHandler
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, const CefString& targetUrl,
                     const CefString& targetFrameName, const CefPopupFeatures& popupFeatures,
                     CefWindowInfo& windowInfo, CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     bool* noJavascriptAccess) override;
  // CreateBrowser returns only a bool, so this is where a new browser can first be taken hold of.
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  // The engine's last call for |browser|. A reference left in mainBrowser or openPopups after it
  // would keep a closed browser's object alive.
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefLoadHandler
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                            bool canGoForward) override;
  // CEF also reports cancelled loads, as ERR_ABORTED, and failures in subframes, so |errorCode|
  // and |frame| matter before the page counts as failed.
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, cef_errorcode_t errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;

  // CefRenderHandler
  bool GetRootScreenRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override;
  bool GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override;
  bool GetScreenPoint(CefRefPtr<CefBrowser> browser, int viewX, int viewY, int& screenX, int& screenY) override;
  bool GetScreenInfo(CefRefPtr<CefBrowser> browser, CefScreenInfo& screenInfo) override;
  // The popup here is a widget such as a select element's list, painted through OnPaint with its
  // own type; it has nothing to do with openPopups.
  void OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) override;
  void OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect& rect) override;
  // |buffer| is valid only during the call and holds four bytes a pixel: 800 by 600 takes
  // 1,920,000 bytes.
  void OnPaint(CefRefPtr<CefBrowser> browser, cef_paint_element_type_t type, const RectList& dirtyRects,
               const void* buffer, int width, int height) override;
  void OnCursorChange(CefRefPtr<CefBrowser> browser, CefCursorHandle cursor, cef_cursor_type_t type,
                      const CefCursorInfo& customCursorInfo) override;
  bool StartDragging(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDragData> dragData,
                     DragOperationsMask allowedOps, int x, int y) override;
  void UpdateDragCursor(CefRefPtr<CefBrowser> browser, DragOperation operation) override;

  // CefRequestHandler
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
                      bool isRedirect) override;
  // A null result lets the request load in the usual way.
  CefRefPtr<CefResourceHandler> GetResourceHandler(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                                   CefRefPtr<CefRequest> request) override;
  bool OnQuotaRequest(CefRefPtr<CefBrowser> browser, const CefString& originUrl, int64_t newSize,
                      CefRefPtr<CefQuotaCallback> callback) override;
  // With no return value, the answer goes back through |allowOsExecution|.
  void OnProtocolExecution(CefRefPtr<CefBrowser> browser, const CefString& url, bool& allowOsExecution) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, cef_termination_status_t status) override;

  // What the page-query router holds; exposed for inspection.
  CefRefPtr<CefMessageRouterBrowserSide> QueryRouter() const { return queryRouter; }
  // Don't call with stateLock held: it wraps a std::mutex, which the same thread can't take twice.
  size_t OpenPopupCount() const;
  // Returns a copy of the list with counted references, so the caller can close popups while
  // walking it, though the live list may change meanwhile.
  std::list<CefRefPtr<CefBrowser>> OpenPopups() const;

 private:
  void CreateQueryRouterIfNeeded();
  // CEF's router doesn't own its handlers, so each must be taken off the router before it is
  // deleted.
  void TearDownQueryRouter();

  // Never changes after construction, which is why StartUrl can read it without the lock.
  const std::string startUrl;
  // Guards what may be read from any thread: the main browser, the exit answer and the open popups.
  mutable base::Lock stateLock;
  CefRefPtr<CefBrowser> mainBrowser;
  int mainBrowserId = 0;
  bool exitConfirmed = false;
  std::list<CefRefPtr<CefBrowser>> openPopups;
  // UI thread only: AttachFrameWindow hands itself over to it.
  HWND frameWindow = nullptr;
  std::string consoleLogPath;
  CefRefPtr<CefMessageRouterBrowserSide> queryRouter;
  // Bare pointers, which keep no handler alive.
  std::set<CefMessageRouterBrowserSide::Handler*> queryHandlers;
  // Automatic reloads after renderer crashes; UI thread only.
  CrashRecovery crashRecovery;
  // Browsers showing the page that says reloading stopped.
  std::set<int> stoppedBrowsers;
  // Null until Rules() first runs. Rules() tests and fills it without a lock, so its callers must
  // share one thread. It then stays, and with it the memory of the last prints.
  std::unique_ptr<PrintRules> printRules;

  // The last release deletes the object, so create it with new and hold it in a CefRefPtr.
  IMPLEMENT_REFCOUNTING(ShellClient);
};
