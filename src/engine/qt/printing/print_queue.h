// Hands a finished PDF to one of the system's print queues, with the person's choices from the dialog.
#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <utility>
#include <vector>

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
// empty where the queue has none of that size: then the queue's paper is used, and the page is printed at
// its own size on it (shrunk only if it does not fit), never enlarged.
QueueOptions OptionsFor(const QueueJob& job, const QString& media);

// Sends |pdf| to the queue; blocks until the print service has taken it (run it off the window's thread).
// Returns the service's reason on failure, an empty string once the queue has the job.
QString SendToQueue(const QueueJob& job, const QByteArray& pdf);

}  // namespace engine
