#include "engine/qt/downloads/partial_folder.h"

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

namespace engine {

namespace {

const char kPrefix[] = ".partial-download-";
constexpr int kRemadeCheckMs = 500;

// The list of folders partial folders were made in, kept where the engine keeps its own data.
QString NotedFoldersFile() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  return data.isEmpty() ? QString() : data + QStringLiteral("/partial-download-folders");
}

QStringList NotedFolders() {
  QFile file(NotedFoldersFile());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void WriteNotedFolders(const QStringList& folders) {
  const QString path = NotedFoldersFile();
  if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(folders.join(u'\n').toUtf8());
  file.commit();
}

void NoteFolder(const QString& folder) {
  QStringList folders = NotedFolders();
  if (folders.contains(folder)) return;
  folders << folder;
  WriteNotedFolders(folders);
}

QString LockPath(const QString& partial) { return partial + QStringLiteral("/lock"); }

}  // namespace

std::unique_ptr<PartialFolder> PartialFolder::MakeIn(const QDir& folder) {
  // mkdtemp: a new folder of this user's alone, never one that was there, never through a link.
  QTemporaryDir made(folder.filePath(QString::fromLatin1(kPrefix) + QStringLiteral("XXXXXX")));
  if (!made.isValid()) return nullptr;
  made.setAutoRemove(false);
  NoteFolder(folder.absolutePath());
  std::unique_ptr<PartialFolder> partial(new PartialFolder(made.path()));
  if (!partial->lock_->tryLock(0)) return nullptr;  // removed with |partial|
  return partial;
}

PartialFolder::PartialFolder(QString path)
    : path_(std::move(path)), lock_(std::make_unique<QLockFile>(LockPath(path_))) {}

PartialFolder::~PartialFolder() {
  lock_->unlock();
  QDir(path_).removeRecursively();
  // The engine makes a download's folder again when it finds it gone, and does so on its own file thread,
  // a moment after a download stopped early: the empty folder it makes then goes too. Only an empty one:
  // whatever is in it is somebody's.
  for (int afterMs : {kRemadeCheckMs, 4 * kRemadeCheckMs, 16 * kRemadeCheckMs})
    QTimer::singleShot(afterMs, [path = path_] { QDir().rmdir(path); });
}

QString PartialFolder::FilePath() const { return path_ + QStringLiteral("/file"); }

QString PartialFolder::Beside() const { return QFileInfo(path_).absolutePath(); }

void RemoveLeftoverPartials() {
  QStringList kept;
  for (const QString& folder : NotedFolders()) {
    const QDir dir(folder);
    bool stillHeld = false;
    const QStringList partials = dir.entryList({QString::fromLatin1(kPrefix) + QStringLiteral("??????")},
                                               QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : partials) {
      const QString partial = dir.filePath(name);
      QLockFile lock(LockPath(partial));
      // A folder another running program holds is its; a lock whose process is gone is taken over.
      if (!lock.tryLock(0)) {
        stillHeld = true;
        continue;
      }
      lock.unlock();
      QDir(partial).removeRecursively();
    }
    if (stillHeld) kept << folder;
  }
  WriteNotedFolders(kept);
}

}  // namespace engine
