#include "engine/qt/dialogs/notice.h"

#include <QMessageBox>
#include <QTimer>

#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/question_queue.h"

namespace engine {

namespace {

void Show(const CefRefPtr<DialogHost>& host, const QString& text) {
  DialogScope scope(host);
  QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);  // a file's name comes from a server: it is shown, never read as markup
  ExecOver(box, scope.Over());
}

}  // namespace

void TellOver(CefRefPtr<DialogHost> host, const QString& text) {
  // In turn with the window's other questions; with the window gone, it is still told, over nothing.
  QuestionQueue::Ask(host, {[host, text] { Show(host, text); },
                               [text] { QTimer::singleShot(0, [text] { Show(nullptr, text); }); }});
}

}  // namespace engine
