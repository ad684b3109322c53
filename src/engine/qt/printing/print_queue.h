// The system's print queues: which there are, which paper a document goes on in one, and handing a finished
// PDF to one. Every call here waits on the print service, for a few seconds at most: run them off the
// window's thread.
#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/print_trouble.h"
#include "engine/qt/printing/service_line.h"

namespace engine {

struct QueueJob {
  QString printer;
  QString title;
  int copies = 1;
  bool collate = true;
  QString sides = QStringLiteral("one-sided");  // IPP's names
  bool colour = true;
  QSizeF pagePoints;   // the document's own page: the paper the job asks for
  QString pageRanges;  // "1-3,5" where the document still holds pages not chosen
};

using QueueOptions = std::vector<std::pair<QString, QString>>;

// The job's options for the print service. |media| is the queue's own name for the document's paper, or
// empty where the queue cannot take that size: then the queue's paper is used, and the page is printed at
// its own size on it (shrunk only if it does not fit), never enlarged.
QueueOptions OptionsFor(const QueueJob& job, const QString& media);


struct QueueList {
  ServiceState state = ServiceState::kNone;
  QStringList names;
  QString defaultName;  // empty where the system has none
};
QueueList ListQueues();

// Where a document's paper goes in one queue.
struct QueuePaper {
  ServiceState state = ServiceState::kNone;
  QString media;       // the queue's name for the document's paper; empty where it cannot take it
  QSizeF usedPoints;   // otherwise the queue's own paper it prints on (empty where unknown)
};
QueuePaper PaperIn(const QString& printer, const QSizeF& pagePoints);

// Sends |pdf| to the queue: the service's job once the queue has it, else the service's reason.
struct QueueSent {
  int job = 0;
  QString failure;
  bool unknownPrinter = false;  // the service has no such queue (any more)
  bool cancelled = false;       // not sent: the merchant cancelled it
};
QueueSent SendToQueue(const QueueJob& job, const QByteArray& pdf);

// What keeps the queue from printing now (stopped, out of paper, ...), if anything; none where the service
// does not say.
std::optional<PrintTrouble> QueueTrouble(const QString& printer);

}  // namespace engine
