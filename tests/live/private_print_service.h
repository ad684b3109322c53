// A print service of the test's own with three CUPS-PDF queues, "label", "office" and "a4" (A4 only): what they print lands
// as PDF files in one folder. The machine's printing is untouched.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace live {

class PrivatePrintService {
 public:
  // Starts the service and points the process's print support at it; Ready() says whether it took.
  PrivatePrintService();
  ~PrivatePrintService();
  PrivatePrintService(const PrivatePrintService&) = delete;
  PrivatePrintService& operator=(const PrivatePrintService&) = delete;

  bool Ready() const { return ready_; }
  QString Why() const { return why_; }
  // The PDFs the queues have written so far, oldest first, once no job is under way (none before).
  QStringList Printed() const;
  // The documents jobs handed to the service, as it received them, oldest first.
  QStringList Received() const;

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  bool ready_ = false;
  QString why_;
};

// The queues' |count|th PDF once it is whole; empty where it did not come within |timeoutMs|.
QString NthPrinted(const PrivatePrintService& service, int count, int timeoutMs = 240000);
// Whether the first page is |width| × |height| points within a point: a queue rounds a paper of its own to
// whole points.
bool PageIs(const QString& pdf, int width, int height);

}  // namespace live
