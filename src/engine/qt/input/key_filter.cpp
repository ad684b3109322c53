/*
 * Takes keys bound for a browser's page past the client's keyboard handler, once before the page
 * and once after it. eventFilter sorts by watched widget: presses and releases on proxy_ go to
 * gate_, which settles whether the focus takes text and calls back into OfferBefore, while presses
 * the page left unhandled surface at the view's parent and go to OfferAfter. The gate may hold a
 * key and send a copy on later, so one press can pass through eventFilter twice.
 */
#include "engine/qt/input/key_filter.h"

#include <QKeyEvent>
#include <QWebEnginePage>

#include "engine/cef_keyboard_handler.h"

namespace engine {

namespace {

// Letters and digits need no table because Qt and Windows number them alike (A is 0x41 in both); a
// key with no match gives 0.
int WindowsKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  switch (key) {
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Backspace: return 0x08;
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, with the shift left to
    // Modifiers.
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
  // Qt numbers F1 to F24 in a row, so F5 gives 0x70 + 4 = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  return 0;
}

uint32_t Modifiers(const QKeyEvent& event) {
  uint32_t modifiers = 0;
  if (event.modifiers() & Qt::ShiftModifier) modifiers |= EVENTFLAG_SHIFT_DOWN;
  if (event.modifiers() & Qt::ControlModifier) modifiers |= EVENTFLAG_CONTROL_DOWN;
  if (event.modifiers() & Qt::AltModifier) modifiers |= EVENTFLAG_ALT_DOWN;
  return modifiers;
}


CefKeyEvent ToCefKeyEvent(const QKeyEvent& key, bool focusAcceptsText) {
  CefKeyEvent cefEvent;
  cefEvent.modifiers = Modifiers(key);
  cefEvent.windows_key_code = WindowsKeyCode(key);
  cefEvent.native_key_code = static_cast<int>(key.nativeScanCode());
  cefEvent.focus_on_editable_field = focusAcceptsText ? 1 : 0;
  const QString text = key.text();
  if (!text.isEmpty()) {
    cefEvent.character = text.at(0).unicode();
    cefEvent.unmodified_character = cefEvent.character;
  }
  cefEvent.type = key.type() == QEvent::KeyRelease ? KEYEVENT_KEYUP : KEYEVENT_RAWKEYDOWN;
  return cefEvent;
}

}  // namespace

KeyFilter::KeyFilter(QWidget* view, Delegate& delegate)
    : view_(view),
      delegate_(delegate),
      gate_([this](const QKeyEvent& key, bool focusAcceptsText) { return OfferBefore(key, focusAcceptsText); }) {
  // Keys the page leaves unhandled come back to the view's parent.
  if (QWidget* parent = view->parentWidget()) parent->installEventFilter(this);
}

void KeyFilter::Watch(QWidget* proxy) {
  if (proxy == proxy_) return;
  // proxy_ reads null once its widget is destroyed, so only a living one is unhooked.
  if (proxy_) proxy_->removeEventFilter(this);
  proxy_ = proxy;
  if (proxy_) proxy_->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
  QWebEnginePage* page = delegate_.FilteredPage();
  if (!page) return false;
  const bool keyPress = event->type() == QEvent::KeyPress;
  if (watched == view_->parentWidget()) return keyPress && OfferAfter(static_cast<const QKeyEvent&>(*event));
  if (watched != proxy_) return false;
  if (keyPress || event->type() == QEvent::MouseButtonPress) delegate_.NoteUserInput();
  if (keyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Tested ahead of the gate, so the client cannot swallow this press.
    if (key.key() == Qt::Key_Escape && delegate_.InFullScreen()) {
      page->triggerAction(QWebEnginePage::ExitFullScreen);
      return true;
    }
    // A page whose renderer died hears no keys at all: each is one the page left alone.
    if (page->renderProcessPid() <= 0) {
      // Goes round the gate, which could wait on an answer from the page; the press ends here
      // whatever the client says.
      if (!OfferBefore(key, false)) OfferAfter(key);
      return true;
    }
  }
  // Clicks are only noted above and travel on to the page.
  if (!keyPress && event->type() != QEvent::KeyRelease) return false;
  return gate_.Filter(proxy_, page, static_cast<QKeyEvent&>(*event));
}

bool KeyFilter::OfferBefore(const QKeyEvent& key, bool focusAcceptsText) {
  CefRefPtr<CefKeyboardHandler> handler = delegate_.KeyboardHandler();
  if (!handler) return false;
  CefRefPtr<CefBrowser> browser = delegate_.FilteredBrowser();
  CefKeyEvent cefEvent = ToCefKeyEvent(key, focusAcceptsText);
  // The key event itself stands in for the native one.
  auto* native = const_cast<QKeyEvent*>(&key);
  bool shortcut = false;
  if (handler->OnPreKeyEvent(browser.get(), cefEvent, native, &shortcut)) return true;
  if (cefEvent.type == KEYEVENT_KEYUP || cefEvent.character == 0) return false;
  // A press that yields text is offered twice: unshifted A comes first as a raw key down with code
  // 0x41, then as a character with code 0x61. Releases and textless keys such as arrows stop after
  // the first offer.
  CefKeyEvent charEvent = cefEvent;
  charEvent.type = KEYEVENT_CHAR;
  charEvent.windows_key_code = cefEvent.character;
  return handler->OnPreKeyEvent(browser.get(), charEvent, native, &shortcut);
}

bool KeyFilter::OfferAfter(const QKeyEvent& key) {
  CefRefPtr<CefKeyboardHandler> handler = delegate_.KeyboardHandler();
  if (handler && handler->OnKeyEvent(delegate_.FilteredBrowser().get(), ToCefKeyEvent(key, false), const_cast<QKeyEvent*>(&key))) return true;
  // The keypad flag is masked out before the exact comparison, so Ctrl+Shift+P does not match.
  if (key.key() == Qt::Key_P && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    delegate_.PrintKeyLeftAlone();
    return true;
  }
  return false;
}

}  // namespace engine
