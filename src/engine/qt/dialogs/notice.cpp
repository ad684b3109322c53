#include "engine/qt/dialogs/notice.h"

#include <QMessageBox>
#include <QTimer>
#include <optional>

#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/question_queue.h"

namespace engine {

namespace {

void Show(const CefRefPtr<BrowserImpl>& browser, const QString& text) {
  QWidget* over = browser && !browser->IsClosed() ? static_cast<QWidget*>(browser->View()) : nullptr;
  QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);  // a file's name comes from a server: it is shown, never read as markup
  std::optional<BrowserImpl::ModalScope> modal;
  if (over) modal.emplace(browser.get());
  ExecOver(box, over);
}

}  // namespace

void TellOver(CefRefPtr<BrowserImpl> browser, const QString& text) {
  // In turn with the window's other questions; with the window gone, it is still told, over nothing.
  QuestionQueue::Ask(browser, {[browser, text] { Show(browser, text); },
                               [text] { QTimer::singleShot(0, [text] { Show(nullptr, text); }); }});
}

}  // namespace engine
