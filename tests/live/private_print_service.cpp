/*
 * Runs a private CUPS daemon in a temporary folder and reads its results back from disk. The
 * constructor launches the daemon and redirects this process's print client to its socket, but
 * only once it has reported ready. Printed() and Received() then list the output and spool
 * folders, and NthPrinted() polls Printed() until a wanted PDF can be read.
 */
#include "private_print_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cups/cups.h>

#include "live_support.h"

namespace live {

PrivatePrintService::PrivatePrintService() {
  // The service's filters run as an unprivileged user: they must reach its folders.
  QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
  daemon_.setProcessChannelMode(QProcess::MergedChannels);
  daemon_.start(QStringLiteral(MERCHPANE_SOURCE_DIR "/tests/support/private-cupsd"), {dir_.filePath("cups")});
  QString said;
  // A daemon that exits early ends the wait too, so its output is searched again to tell success
  // from death.
  ready_ = WaitFor([&] {
    said += QString::fromUtf8(daemon_.readAll());
    return said.contains("ready") || daemon_.state() == QProcess::NotRunning;
  }, 60000) && said.contains("ready");
  why_ = said;
  if (!ready_) return;
  const QByteArray socket = dir_.filePath("cups/cups.sock").toLocal8Bit();
  qputenv("CUPS_SERVER", socket);
  cupsSetServer(socket.constData());  // the print support may have asked the empty service already
}

PrivatePrintService::~PrivatePrintService() {
  daemon_.terminate();
  // SIGTERM gives the daemon ten seconds to shut down before it is killed.
  if (!daemon_.waitForFinished(10000)) daemon_.kill();
}

QStringList PrivatePrintService::Printed() const {
  QStringList printed;
  // A queue's file is whole once its job has ended.
  cups_job_t* jobs = nullptr;
  const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(active, jobs);
  // A failed query gives -1, which also counts as not finished and returns an empty list.
  if (active != 0) return printed;
  // Time order alone puts the newest first; Reversed makes it oldest first.
  const QFileInfoList files = QDir(dir_.filePath("cups/out")).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed);
  for (const QFileInfo& file : files) printed << file.absoluteFilePath();
  return printed;
}

QStringList PrivatePrintService::Received() const {
  QStringList received;
  const QFileInfoList files = QDir(dir_.filePath("cups/spool")).entryInfoList({"d*"}, QDir::Files, QDir::Name);
  for (const QFileInfo& file : files) received << file.absoluteFilePath();
  return received;
}

QString NthPrinted(const PrivatePrintService& service, int count, int timeoutMs) {
  QString pdf;
  WaitFor([&] {
    const QStringList printed = service.Printed();
    return printed.size() >= count && !PdfText(pdf = printed[count - 1]).isEmpty();
  }, timeoutMs);
  return pdf;
}

bool PageIs(const QString& pdf, int width, int height) {
  // "284x425" passes for 283 by 425; text without an "x" fails on the size check.
  const QStringList size = PdfPages(pdf).first.split('x');
  return size.size() == 2 && qAbs(size[0].toInt() - width) <= 1 && qAbs(size[1].toInt() - height) <= 1;
}

}  // namespace live
