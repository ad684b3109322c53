/*
 * Runs one print question as a modal dialog when QuestionQueue gives it its turn, and hands its
 * answer back through a single OnceReply. Show does the work on screen; the queue's other callback
 * answers with nothing, so both ways out meet in the same reply.
 */
#include "engine/qt/printing/print_question.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "engine/qt/callbacks/once_reply.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/question_queue.h"
#include "platform/qt/close_watch.h"

namespace engine {

namespace {

PrintAnswer Show(const CefRefPtr<PrintHost>& host, PrintQuestion& question) {
  if (question.stillAsks && !question.stillAsks()) return std::nullopt;
  PrintAnswer answer;
  DialogScope scope(host);
  PrintDialog dialog(question.pages, question.proposal ? question.proposal() : PrintProposal{});
  // The question lives on in AskToPrint's shared pointer while the dialog is open; this ends its
  // hold on the preview images.
  question.pages.clear();
  QWidget* over = scope.Over();
  QPointer<QWidget> window = over ? over->window() : nullptr;
  bool closeAsked = false;
  CloseWatch watch(window, [&dialog, &closeAsked] {
    closeAsked = true;
    dialog.reject();
  });
  if (ExecOver(dialog, over) == QDialog::Accepted) answer = dialog.Choices();
  // Posted, so the close runs once the dialog and its watch have left this stack; a window
  // destroyed before then drops it.
  if (closeAsked && window) QTimer::singleShot(0, window, [window] { window->close(); });
  return answer;
}

}  // namespace

void AskToPrint(CefRefPtr<PrintHost> host, PrintQuestion question, std::function<void(PrintAnswer)> answered) {
  auto reply = std::make_shared<OnceReply<PrintAnswer>>("the print dialog", std::nullopt, std::move(answered));
  auto asked = std::make_shared<PrintQuestion>(std::move(question));
  QuestionQueue::Ask(host, {[host, asked, reply] {
                              const PrintAnswer answer = Show(host, *asked);
                              // The dialog's scope has ended: a close asked for under it goes ahead first.
                              reply->Give(answer);
                            },
                            [reply] { reply->Give(std::nullopt); }});
}

}  // namespace engine
