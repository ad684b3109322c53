#include "engine/qt/printing/print_output.h"

#include <QPointer>
#include <QSaveFile>

#include "engine/core/suggested_name.h"

namespace engine {

namespace {

// The print service refuses a job whose name is longer than this in UTF-8, or holds a control character.
constexpr int kMaxJobNameBytes = 255;

// The document's name as the print service takes it: control characters as spaces, a long one cut between
// characters.
QString JobName(const QString& title) {
  QString name = title.isEmpty() ? QStringLiteral("print") : title;
  for (QChar& c : name)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return FitBytes(name, kMaxJobNameBytes);
}

}  // namespace

QueueJob QueueJobFor(const PrintChoices& choices, const QString& title, const QSizeF& pagePoints, bool fromPdf) {
  QueueJob job;
  job.printer = choices.printer;
  job.title = JobName(title);
  job.copies = choices.copies;
  job.collate = choices.collate;
  job.sides = choices.sides;
  job.colour = choices.colour;
  job.pagePoints = pagePoints;
  if (fromPdf) job.pageRanges = choices.pages;
  return job;
}

bool WriteToFile(const QString& path, const QByteArray& pdf) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
}

void PrintOutput::ToQueue(const QueueJob& job, const QByteArray& pdf, Sent sent) {
  errands_.Run<QueueSent>([job, pdf] { return SendToQueue(job, pdf); }, std::move(sent));
}

void PrintOutput::ToBatch(DirectBatches& batches, CefRefPtr<PrintHost> asker, const QueueJob& job,
                          const QByteArray& pdf, Sent sent) {
  batches.Send(std::move(asker), job, pdf, [self = QPointer<PrintOutput>(this), sent](const QueueSent& answer) {
    if (self) sent(answer);
  });
}

}  // namespace engine
