#include "engine/qt/downloads/engine_leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

// A run that is clearing up holds the data alone for a moment; a run starting meanwhile waits this long.
constexpr int kWaitForClearingMs = 2000;
constexpr int kRetryMs = 20;

// Every file a process of this user holds open, as its descriptors name it.
QSet<QString> FilesOpenByAnyone() {
  QSet<QString> open;
  const QStringList processes = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
  for (const QString& pid : processes) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
      open.insert(fd.symLinkTarget());
  }
  return open;
}

}  // namespace

std::unique_ptr<RunningInstance> RunningInstance::Take(const QString& folder) {
  if (!QDir().mkpath(folder)) return nullptr;
  const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("running")));
  // Close-on-exec: the engine's helper processes must not hold it for the program.
  const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::unique_ptr<RunningInstance>(new RunningInstance(fd, true));
  std::unique_ptr<RunningInstance> instance(new RunningInstance(fd, false));
  instance->Share();
  return instance;
}

RunningInstance::~RunningInstance() { ::close(fd_); }  // the hold goes with the descriptor

void RunningInstance::Share() {
  // Bounded: another run holds it alone only while it clears up after a killed one.
  for (int waited = 0; waited <= kWaitForClearingMs; waited += kRetryMs) {
    if (::flock(fd_, LOCK_SH | LOCK_NB) == 0) return;
    QThread::msleep(kRetryMs);
  }
}

void RemoveEngineTemporaries(const QString& folder) {
  const QRegularExpression engineName(QStringLiteral("^\\.org\\.chromium\\.Chromium\\.[A-Za-z0-9]{6}$"));
  QStringList candidates;
  const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral(".org.chromium.Chromium.??????")},
                                                        QDir::Files | QDir::Hidden | QDir::NoSymLinks);
  for (const QFileInfo& file : files)
    if (engineName.match(file.fileName()).hasMatch() && !file.isSymLink() && file.ownerId() == ::getuid())
      candidates << file.absoluteFilePath();
  if (candidates.isEmpty()) return;
  // The folder is the desktop's shared data folder: a file some other program built on the same engine
  // still writes is open in it, and stays.
  const QSet<QString> open = FilesOpenByAnyone();
  for (const QString& path : candidates)
    if (!open.contains(path)) QFile::remove(path);
}

}  // namespace engine
