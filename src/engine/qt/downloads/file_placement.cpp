/*
 * Moves a finished file with the cheapest step that keeps existing files whole. PlaceFile renames,
 * and turns to CopyInto only when the paths lie on different file systems. KeepVisible hard-links
 * instead, because a rename would replace a file already there.
 */
#include "engine/qt/downloads/file_placement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace engine {

namespace {

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Copied whole beside |to| and then renamed over it; a failed write leaves |to| as it was.
Placement CopyInto(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return {false, source.errorString()};
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) return {false, target.errorString()};
  QByteArray chunk;
  // An empty chunk means the end or a read error alike, so the error is checked after the loop,
  // before anything is committed.
  while (!(chunk = source.read(1 << 20)).isEmpty()) {
    if (target.write(chunk) != chunk.size()) {
      const QString error = target.errorString();
      // After cancelWriting, commit discards the temporary file instead of renaming it over the
      // target.
      target.cancelWriting();
      target.commit();
      return {false, error};
    }
  }
  if (source.error() != QFileDevice::NoError) {
    target.cancelWriting();
    target.commit();
    return {false, source.errorString()};
  }
  if (!target.commit()) return {false, target.errorString()};
  QFile::remove(from);
  return {true, QString()};
}

}  // namespace

Placement PlaceFile(const QString& from, const QString& to) {
  if (from == to) return {true, QString()};
  const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
  if (std::rename(source.constData(), target.constData()) == 0) return {true, QString()};
  // Saved at once, as later calls may change errno.
  const int error = errno;
  if (error == EXDEV) return CopyInto(from, to);
  return {false, SystemError(error)};
}

QString KeepVisible(const QString& from, const QString& folder, const QString& name) {
  const QFileInfo named(name);
  // "a.tar.gz" splits into "a.tar" and ".gz", giving "a.tar (1).gz"; ".profile" has an empty base
  // name, so the whole name is the stem, giving ".profile (1)".
  const QString stem = named.completeBaseName().isEmpty() ? name : named.completeBaseName();
  const QString suffix = named.completeBaseName().isEmpty() || named.suffix().isEmpty() ? QString()
                                                                                       : u'.' + named.suffix();
  const QByteArray source = QFile::encodeName(from);
  for (int n = 0; n < 100; ++n) {
    const QString candidate = QDir(folder).filePath(n ? QStringLiteral("%1 (%2)%3").arg(stem, QString::number(n), suffix) : name);
    // A hard link is made only where nothing is: the first free name wins, even against another program.
    if (::link(source.constData(), QFile::encodeName(candidate).constData()) == 0) {
      QFile::remove(from);
      return candidate;
    }
    // Only a taken name is worth another number; other errors end the search.
    if (errno != EEXIST) return QString();
  }
  return QString();
}

}  // namespace engine
