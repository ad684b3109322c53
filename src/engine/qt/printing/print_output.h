// Where a made print goes once it is known where: a file, a queue through the print service, or the batch
// of its window's prints that go without the dialog.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <functional>

#include "engine/qt/printing/direct_batch.h"
#include "engine/qt/printing/print_dialog.h"
#include "engine/qt/printing/print_errands.h"
#include "engine/qt/printing/print_host.h"
#include "engine/qt/printing/print_queue.h"

namespace engine {

// The job a print queue is handed for |choices|; a PDF taken as it is carries the pages chosen with it.
QueueJob QueueJobFor(const PrintChoices& choices, const QString& title, const QSizeF& pagePoints, bool fromPdf);

// Writes |pdf| whole to |path|, or leaves whatever was there.
bool WriteToFile(const QString& path, const QByteArray& pdf);

class PrintOutput : public QObject {
 public:
  // Runs once: with the service's job, its refusal, or |cancelled| when the merchant cancelled it. Never
  // once the output has gone.
  using Sent = std::function<void(const QueueSent&)>;

  explicit PrintOutput(QObject* parent) : QObject(parent) {}

  // The print service may take a while, or never answer; pages go on meanwhile, and |sent| runs when the
  // service has the document or has been given up on.
  void ToQueue(const QueueJob& job, const QByteArray& pdf, Sent sent);
  // In turn with |asker|'s window's other prints that go without the dialog, as one batch the merchant sees.
  void ToBatch(DirectBatches& batches, CefRefPtr<PrintHost> asker, const QueueJob& job, const QByteArray& pdf,
               Sent sent);

 private:
  PrintErrands errands_{this};  // last: its answers stop first
};

}  // namespace engine
