// Where one download is written until it is put in its place.
#pragma once

#include <QDir>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

namespace engine {

// The engine makes a download's folder again when it finds it gone, on its own file thread, a moment after
// a download stopped early. This looks again a few times for such an empty folder and removes it; the
// folders still looked after when it goes (the program ending) are looked at once more then.
class RemadeFolders : public QObject {
 public:
  RemadeFolders() = default;
  ~RemadeFolders() override;
  RemadeFolders(const RemadeFolders&) = delete;
  RemadeFolders& operator=(const RemadeFolders&) = delete;

  // Looks after |path|, just removed.
  void Watch(const QString& path);

 private:
  void Look(const QString& path);
  std::map<QString, int> looksLeft_;
};

// A hidden folder of the download's own, made afresh beside where the file goes under a name nobody can
// foresee: two downloads never share a file, and nothing planted beforehand is written through. This run
// holds it while the download lasts and removes it, with whatever is left in it, when it goes.
class PartialFolder {
 public:
  // Null when |folder| takes no new folder. |remade| looks after it once it is gone.
  static std::unique_ptr<PartialFolder> MakeIn(const QDir& folder, RemadeFolders& remade);
  ~PartialFolder();
  PartialFolder(const PartialFolder&) = delete;
  PartialFolder& operator=(const PartialFolder&) = delete;

  // The file the download is written to.
  QString FilePath() const;
  // The folder the partial folder was made in.
  QString Beside() const;

 private:
  PartialFolder(QString path, RemadeFolders& remade);
  QString path_;
  std::unique_ptr<QLockFile> lock_;
  QPointer<RemadeFolders> remade_;  // gone before this at the program's end
};

// Removes the partial folders a run that was killed left behind, in every folder downloads were made in
// (the engine notes those in its own data). Folders a running program still holds are left alone.
void RemoveLeftoverPartials();

}  // namespace engine
