// The print dialog as a question over a window: in turn with the window's other questions, never two on
// the screen at once.
#pragma once

#include <QImage>
#include <functional>
#include <optional>
#include <vector>

#include "engine/qt/printing/print_dialog.h"
#include "engine/qt/printing/print_host.h"

namespace engine {

struct PrintQuestion {
  std::vector<QImage> pages;  // the preview
  // Asked when its turn comes, just before the dialog opens: false drops the print unseen (a print loop's
  // limit, a print that has gone meanwhile). Empty: it asks.
  std::function<bool()> stillAsks;
  // What the dialog proposes, read when it opens: a print just answered may have changed it.
  std::function<PrintProposal()> proposal;
};

// The person's choices when he prints; nothing when he cancels, or when the print was never asked.
using PrintAnswer = std::optional<PrintChoices>;

// Asks |question| over |host|'s window once the window's earlier questions are answered and no other
// dialog is on screen. |answered| runs once, always: a question for a window that closes first, or one
// dropped unasked, settles with nothing. A close of the window under the dialog cancels the print and the
// window then asks as it always does: a page printing again and again cannot hold the person in it.
void AskToPrint(CefRefPtr<PrintHost> host, PrintQuestion question, std::function<void(PrintAnswer)> answered);

}  // namespace engine
