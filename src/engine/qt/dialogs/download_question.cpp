#include "engine/qt/dialogs/download_question.h"

#include <QMessageBox>
#include <QPushButton>

#include "engine/core/dialog_texts.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/notice.h"
#include "engine/qt/dialogs/question_queue.h"

namespace engine {

bool AskMultipleDownloads(const CefRefPtr<DialogHost>& host, const QUrl& origin) {
  DialogScope scope(host);
  const MultipleDownloadsTexts texts = MultipleDownloadsText(origin, QLocale());
  QMessageBox box(QMessageBox::Question, QString(), texts.question);
  box.setTextFormat(Qt::PlainText);
  QPushButton* allow = box.addButton(texts.allow, QMessageBox::AcceptRole);
  QPushButton* block = box.addButton(texts.block, QMessageBox::RejectRole);
  box.setDefaultButton(block);
  box.setEscapeButton(block);
  ExecOver(box, scope.Over());
  return box.clickedButton() == allow;
}

void AskMultipleDownloadsInTurn(const CefRefPtr<DialogHost>& host, const QUrl& origin,
                                std::function<void(bool)> answer) {
  QuestionQueue::Ask(host, {[host, origin, answer] {
                              const bool allowed = AskMultipleDownloads(host, origin);
                              if (!allowed) TellOver(host, MultipleDownloadsBlockedText(origin, QLocale()));
                              answer(allowed);
                            },
                            [answer] { answer(false); }});
}

}  // namespace engine
