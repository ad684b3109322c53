#include "engine/qt/downloads/partial_folder.h"

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <iterator>

namespace engine {

namespace {

const char kPrefix[] = ".partial-download-";
// When the engine may have made a removed partial folder again, after it went.
constexpr int kLooksAfterMs[] = {500, 2000, 8000};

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

RemadeFolders::~RemadeFolders() {
  for (const auto& [path, looks] : looksLeft_) QDir().rmdir(path);
}

void RemadeFolders::Watch(const QString& path) {
  looksLeft_[path] = int(std::size(kLooksAfterMs));
  for (int afterMs : kLooksAfterMs) QTimer::singleShot(afterMs, this, [this, path] { Look(path); });
}

void RemadeFolders::Look(const QString& path) {
  // Only an empty one: whatever is in it is somebody's.
  QDir().rmdir(path);
  if (auto watched = looksLeft_.find(path); watched != looksLeft_.end() && --watched->second == 0) looksLeft_.erase(watched);
}

std::unique_ptr<PartialFolder> PartialFolder::MakeIn(const QDir& folder, RemadeFolders& remade) {
  // mkdtemp: a new folder of this user's alone, never one that was there, never through a link.
  QTemporaryDir made(folder.filePath(QString::fromLatin1(kPrefix) + QStringLiteral("XXXXXX")));
  if (!made.isValid()) return nullptr;
  made.setAutoRemove(false);
  NoteFolder(folder.absolutePath());
  std::unique_ptr<PartialFolder> partial(new PartialFolder(made.path(), remade));
  if (!partial->lock_->tryLock(0)) return nullptr;  // removed with |partial|
  return partial;
}

PartialFolder::PartialFolder(QString path, RemadeFolders& remade)
    : path_(std::move(path)), lock_(std::make_unique<QLockFile>(LockPath(path_))), remade_(&remade) {}

PartialFolder::~PartialFolder() {
  lock_->unlock();
  QDir(path_).removeRecursively();
  if (remade_) remade_->Watch(path_);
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
