/*
 * Builds download addresses and the bytes expected behind them, then reads back what reached the
 * disk and which dialogs were seen. FileUrl and Pattern must be given the same size and seed for
 * Contents to match. Nothing is kept between calls.
 */
#include "download_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

#include "engine/core/dialog_texts.h"

namespace live {

QByteArray Pattern(qsizetype size, int seed) {
  QByteArray bytes(size, '\0');
  // Alone, i * 31 repeats every 256 bytes; i >> 8 shifts each block by one, so a misplaced block
  // shows. With seed 3, bytes 0, 1 and 256 are 21, 52 and 22.
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + (i >> 8) + seed * 7) & 0xFF);
  return bytes;
}

QString Documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString FileUrl(const QString& name, qsizetype size, int seed) {
  QUrlQuery query;
  // Encoded before it goes in, so that an & in a name cannot split the query.
  query.addQueryItem("name", QString::fromUtf8(QUrl::toPercentEncoding(name)));
  query.addQueryItem("size", QString::number(size));
  query.addQueryItem("seed", QString::number(seed));
  return "/downloads/file?" + query.toString(QUrl::FullyEncoded);
}

// Everything under Documents, hidden entries and folders included, as paths below it.
QStringList Everything(const QString& folder) {
  QStringList all;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) all << QDir(folder).relativeFilePath(it.next());
  // The iterator promises no order, and tests compare the whole list.
  all.sort();
  return all;
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, so a test can poll for one still to come.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Clicks that start downloads from the page's own script, |gapMs| apart, no person involved.
void StartFromScript(engine::BrowserImpl* browser, const QStringList& urls, int gapMs) {
  QStringList quoted;
  for (const QString& url : urls) quoted << "'" + url + "'";
  // Address i is clicked i * gapMs after the script runs: with 300, at 0, 300 and 600 ms.
  Js(browser, QStringLiteral("[%1].forEach(function (url, i) { setTimeout(function () {"
                             "  var a = document.createElement('a'); a.href = url; a.download = '';"
                             "  document.body.appendChild(a); a.click(); }, i * %2); }); 1")
                  .arg(quoted.join(','))
                  .arg(gapMs));
}

std::vector<DialogWatcher::Seen> OfKind(const DialogWatcher& watcher, const QString& kind) {
  std::vector<DialogWatcher::Seen> seen;
  for (const auto& s : watcher.SeenDialogs())
    if (s.kind == kind) seen.push_back(s);
  return seen;
}

// What the merchant is told once a page was blocked from downloading multiple files.
QString BlockedText() { return engine::MultipleDownloadsBlockedText(QUrl(Origin()), QLocale()); }

}  // namespace live
