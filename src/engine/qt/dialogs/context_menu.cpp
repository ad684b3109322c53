#include "engine/qt/dialogs/context_menu.h"

#include <QMenu>
#include <QPointer>
#include <QWebEngineHistory>
#include <vector>

#include "engine/core/qt_strings.h"
#include "engine/qt/input/focused_element.h"

namespace engine {

namespace {

constexpr int kSeparator = -1;

// One entry of a context menu; a command id of kSeparator is a separator.
struct MenuItem {
  int commandId;
  QString label;
  bool enabled;
};

class MenuModel : public CefMenuModel {
 public:
  explicit MenuModel(std::vector<MenuItem> items) : items_(std::move(items)) {}
  int GetCount() override { return static_cast<int>(items_.size()); }
  int GetCommandIdAt(int index) override { return InRange(index) ? items_[index].commandId : -1; }
  CefString GetLabelAt(int index) override { return InRange(index) ? FromQString(items_[index].label) : CefString(); }
  bool SetLabelAt(int index, const CefString& label) override {
    if (!InRange(index)) return false;
    items_[index].label = ToQString(label);
    return true;
  }
  bool AddSeparator() override {
    items_.push_back({kSeparator, QString(), true});
    return true;
  }
  bool AddItem(int commandId, const CefString& label) override {
    items_.push_back({commandId, ToQString(label), true});
    return true;
  }
  const std::vector<MenuItem>& Items() const { return items_; }

 private:
  bool InRange(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }
  std::vector<MenuItem> items_;
  IMPLEMENT_REFCOUNTING(MenuModel);
};

class MenuParams : public CefContextMenuParams {
 public:
  explicit MenuParams(int flags) : flags_(flags) {}
  int GetTypeFlags() override { return flags_; }

 private:
  int flags_;
  IMPLEMENT_REFCOUNTING(MenuParams);
};

int TypeFlags(const QWebEngineContextMenuRequest& request) {
  int flags = CM_TYPEFLAG_PAGE;
  if (!request.linkUrl().isEmpty()) flags |= CM_TYPEFLAG_LINK;
  if (request.mediaType() != QWebEngineContextMenuRequest::MediaTypeNone) flags |= CM_TYPEFLAG_MEDIA;
  if (!request.selectedText().isEmpty()) flags |= CM_TYPEFLAG_SELECTION;
  if (request.isContentEditable()) flags |= CM_TYPEFLAG_EDITABLE;
  return flags;
}

std::vector<MenuItem> DefaultItems(int flags, const QWebEngineContextMenuRequest& request, QWebEnginePage& page) {
  using Edit = QWebEngineContextMenuRequest;
  const auto can = [&](Edit::EditFlag f) { return request.editFlags().testFlag(f); };
  if (flags & CM_TYPEFLAG_EDITABLE) {
    return {{MENU_ID_UNDO, "&Undo", can(Edit::CanUndo)},   {MENU_ID_REDO, "&Redo", can(Edit::CanRedo)},
            {kSeparator, {}, true},                         {MENU_ID_CUT, "Cu&t", can(Edit::CanCut)},
            {MENU_ID_COPY, "&Copy", can(Edit::CanCopy)},   {MENU_ID_PASTE, "&Paste", can(Edit::CanPaste)},
            {MENU_ID_DELETE, "&Delete", can(Edit::CanDelete)}, {kSeparator, {}, true},
            {MENU_ID_SELECT_ALL, "Select &all", can(Edit::CanSelectAll)}};
  }
  if (flags & CM_TYPEFLAG_SELECTION) return {{MENU_ID_COPY, "&Copy", true}};
  return {{MENU_ID_BACK, "&Back", page.history()->canGoBack()},
          {MENU_ID_FORWARD, "&Forward", page.history()->canGoForward()},
          {kSeparator, {}, true},
          {MENU_ID_PRINT, "&Print...", true},
          {MENU_ID_VIEW_SOURCE, "View s&ource", true}};
}

void RunDefaultAction(QWebEngineView& view, int commandId) {
  QWebEnginePage* page = view.page();
  switch (commandId) {
    case MENU_ID_BACK: page->triggerAction(QWebEnginePage::Back); break;
    case MENU_ID_FORWARD: page->triggerAction(QWebEnginePage::Forward); break;
    case MENU_ID_UNDO: page->triggerAction(QWebEnginePage::Undo); break;
    case MENU_ID_REDO: page->triggerAction(QWebEnginePage::Redo); break;
    case MENU_ID_CUT: page->triggerAction(QWebEnginePage::Cut); break;
    case MENU_ID_COPY: page->triggerAction(QWebEnginePage::Copy); break;
    case MENU_ID_PASTE: page->triggerAction(QWebEnginePage::Paste); break;
    case MENU_ID_DELETE: page->runJavaScript(DeleteInFocusedFrameScript(), kEngineWorld); break;
    case MENU_ID_SELECT_ALL: page->triggerAction(QWebEnginePage::SelectAll); break;
    case MENU_ID_PRINT: emit view.printRequested(); break;
    case MENU_ID_VIEW_SOURCE: page->triggerAction(QWebEnginePage::ViewSource); break;
    default: break;
  }
}

void ShowContextMenu(const CefRefPtr<MenuHost>& host, QWebEngineView& view, int flags,
                     const std::vector<MenuItem>& items, const QPoint& at) {
  if (host->HasClosed()) return;
  DialogScope scope(host);
  CefRefPtr<CefContextMenuHandler> handler = host->ContextMenuHandler();
  CefRefPtr<CefBrowser> browser = host->ClientBrowser();
  CefRefPtr<MenuParams> params(new MenuParams(flags));
  CefRefPtr<MenuModel> model(new MenuModel(items));
  CefRefPtr<CefFrame> frame = host->MenuFrame();
  if (handler) handler->OnBeforeContextMenu(browser, frame, params.get(), model.get());

  // No parent: the window may go while the menu is open.
  QMenu menu;
  for (const MenuItem& item : model->Items()) {
    if (item.commandId == kSeparator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(item.label);
    action->setData(item.commandId);
    action->setEnabled(item.enabled);
  }
  QPointer<QWebEngineView> alive(&view);
  QAction* chosen = menu.exec(at);
  if (chosen && alive && !host->HasClosed()) {
    const int commandId = chosen->data().toInt();
    if (!handler || !handler->OnContextMenuCommand(browser, frame, params.get(), commandId, EVENTFLAG_NONE))
      RunDefaultAction(view, commandId);
  }
  if (handler) handler->OnContextMenuDismissed(browser, frame);
}

}  // namespace

void OfferContextMenu(CefRefPtr<MenuHost> host, QWebEngineView* view, const QWebEngineContextMenuRequest& request,
                      const QPoint& at) {
  if (!host || !view || !view->page()) return;
  const int flags = TypeFlags(request);
  std::vector<MenuItem> items = DefaultItems(flags, request, *view->page());
  // The engine asks from inside one of its own tasks; the menu's loop runs after it.
  QPointer<QWebEngineView> alive(view);
  QMetaObject::invokeMethod(
      view,
      [host = std::move(host), alive, flags, items = std::move(items), at] {
        if (alive) ShowContextMenu(host, *alive, flags, items, at);
      },
      Qt::QueuedConnection);
}

}  // namespace engine
