#include "platform/qt/close_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

unsigned Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
  const unsigned atom = reply ? reply->atom : 0;
  free(reply);
  return atom;
}

}  // namespace

CloseWatch::CloseWatch(QWidget* window, std::function<void()> onClose)
    : window_(window), onClose_(std::move(onClose)) {
  if (xcb_connection_t* connection = Connection()) {
    deleteWindowAtom_ = Atom(connection, "WM_DELETE_WINDOW");
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
}

CloseWatch::~CloseWatch() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CloseWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !window_ || !deleteWindowAtom_ || !onClose_) return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
  if (client->format != 32 || client->data.data32[0] != deleteWindowAtom_ || client->window != window_->winId())
    return false;
  // Once the toolkit is done with the event: the callback may end the dialog's loop.
  QTimer::singleShot(0, window_, [onClose = onClose_] { onClose(); });
  return false;
}
