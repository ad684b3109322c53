/*
 * Pairs each DialogOpened with one DialogClosed, holding a reference to the host in between.
 */
#include "engine/qt/dialogs/dialog_host.h"

namespace engine {

DialogScope::DialogScope(CefRefPtr<DialogHost> host) {
  over_ = host ? host->QuestionParent() : nullptr;
  if (!over_) return;
  host_ = std::move(host);
  host_->DialogOpened();
}

DialogScope::~DialogScope() {
  if (host_) host_->DialogClosed();
}

}  // namespace engine
