// Keys are offered to the client before the page sees them.
#include <QKeyEvent>

#include "engine/cef_keyboard_handler.h"
#include "engine/qt/browser/browser_view.h"

namespace engine {

namespace {

int WindowsKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  switch (key) {
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    default: break;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  return 0;
}

uint32_t Modifiers(const QKeyEvent& event) {
  uint32_t modifiers = 0;
  if (event.modifiers() & Qt::ShiftModifier) modifiers |= 1 << 1;
  if (event.modifiers() & Qt::ControlModifier) modifiers |= 1 << 2;
  if (event.modifiers() & Qt::AltModifier) modifiers |= 1 << 3;
  return modifiers;
}

}  // namespace

bool BrowserView::OfferKey(const QKeyEvent& key, bool focusAcceptsText) {
  if (!browser_) return false;
  CefRefPtr<BrowserImpl> browser(browser_);
  CefRefPtr<CefKeyboardHandler> handler = browser->HandlerOf(&CefClient::GetKeyboardHandler);
  if (!handler) return false;

  CefKeyEvent cefEvent;
  cefEvent.modifiers = Modifiers(key);
  cefEvent.windows_key_code = WindowsKeyCode(key);
  cefEvent.native_key_code = static_cast<int>(key.nativeScanCode());
  cefEvent.is_system_key = (key.modifiers() & Qt::AltModifier) ? 1 : 0;
  cefEvent.focus_on_editable_field = focusAcceptsText ? 1 : 0;
  const QString text = key.text();
  if (!text.isEmpty()) {
    cefEvent.character = text.at(0).unicode();
    cefEvent.unmodified_character = cefEvent.character;
  }

  // The key event itself stands in for the native one.
  auto* native = const_cast<QKeyEvent*>(&key);
  bool shortcut = false;
  if (key.type() == QEvent::KeyRelease) {
    cefEvent.type = KEYEVENT_KEYUP;
    return handler->OnPreKeyEvent(browser.get(), cefEvent, native, &shortcut);
  }
  cefEvent.type = KEYEVENT_RAWKEYDOWN;
  if (handler->OnPreKeyEvent(browser.get(), cefEvent, native, &shortcut)) return true;
  if (!text.isEmpty()) {
    CefKeyEvent charEvent = cefEvent;
    charEvent.type = KEYEVENT_CHAR;
    charEvent.windows_key_code = cefEvent.character;
    if (handler->OnPreKeyEvent(browser.get(), charEvent, native, &shortcut)) return true;
  }
  return false;
}

namespace {

bool IsReloadKey(const QKeyEvent& key) {
  return (key.key() == Qt::Key_F5 && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) ||
         (key.key() == Qt::Key_R && (key.modifiers() & Qt::ControlModifier) && !(key.modifiers() & Qt::AltModifier));
}

}  // namespace

bool BrowserView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::KeyPress && page()) {
    // A reload key the page left alone: load the address again. For the error
    // page that is the failed address, after a crash the page that died.
    if (IsReloadKey(static_cast<const QKeyEvent&>(*event))) {
      page()->load(page()->url());
      return true;
    }
    return QWebEngineView::eventFilter(watched, event);
  }
  if (browser_ && watched == watchedProxy_ && event->type() == QEvent::KeyPress && page()) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // A page in fullscreen always lets the person out.
    if (key.key() == Qt::Key_Escape && stateBeforeFullScreen_) {
      page()->triggerAction(QWebEnginePage::ExitFullScreen);
      return true;
    }
    // A page whose renderer died hears no keys at all.
    if (IsReloadKey(key) && page()->renderProcessPid() <= 0) {
      page()->load(page()->url());
      return true;
    }
  }
  if (browser_ && watched == watchedProxy_ &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
    browser_->NoteUserInput();
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
  if (!key || !browser_ || watched != watchedProxy_) return QWebEngineView::eventFilter(watched, event);
  return keyGate_.Filter(watchedProxy_, page(), static_cast<QKeyEvent&>(*event));
}

}  // namespace engine
