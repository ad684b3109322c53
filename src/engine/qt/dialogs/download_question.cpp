#include "engine/qt/dialogs/download_question.h"

#include <QMessageBox>
#include <QPushButton>
#include <optional>

#include "engine/core/dialog_texts.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/notice.h"
#include "engine/qt/dialogs/question_queue.h"

namespace engine {

bool AskMultipleDownloads(const CefRefPtr<BrowserImpl>& browser, const QUrl& origin) {
  std::optional<BrowserImpl::ModalScope> modal;
  QWidget* over = browser && !browser->IsClosed() ? static_cast<QWidget*>(browser->View()) : nullptr;
  if (over) modal.emplace(browser.get());
  const MultipleDownloadsTexts texts = MultipleDownloadsText(origin, QLocale());
  QMessageBox box(QMessageBox::Question, QString(), texts.question);
  box.setTextFormat(Qt::PlainText);
  QPushButton* allow = box.addButton(texts.allow, QMessageBox::AcceptRole);
  QPushButton* block = box.addButton(texts.block, QMessageBox::RejectRole);
  box.setDefaultButton(block);
  box.setEscapeButton(block);
  ExecOver(box, over);
  return box.clickedButton() == allow;
}

void AskMultipleDownloadsInTurn(const CefRefPtr<BrowserImpl>& browser, const QUrl& origin,
                                std::function<void(bool)> answer) {
  QuestionQueue::Ask(browser, {[browser, origin, answer] {
                                 const bool allowed = AskMultipleDownloads(browser, origin);
                                 if (!allowed) TellOver(browser, MultipleDownloadsBlockedText(origin, QLocale()));
                                 answer(allowed);
                               },
                               [answer] { answer(false); }});
}

}  // namespace engine
