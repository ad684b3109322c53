// Where one download is written until it is put in its place.
#pragma once

#include <QDir>
#include <QLockFile>
#include <QString>
#include <memory>

namespace engine {

// A hidden folder of the download's own, made afresh beside where the file goes under a name nobody can
// foresee: two downloads never share a file, and nothing planted beforehand is written through. This run
// holds it while the download lasts and removes it, with whatever is left in it, when it goes.
class PartialFolder {
 public:
  // Null when |folder| takes no new folder.
  static std::unique_ptr<PartialFolder> MakeIn(const QDir& folder);
  ~PartialFolder();
  PartialFolder(const PartialFolder&) = delete;
  PartialFolder& operator=(const PartialFolder&) = delete;

  // The file the download is written to.
  QString FilePath() const;
  // The folder the partial folder was made in.
  QString Beside() const;

 private:
  explicit PartialFolder(QString path);
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};

// Removes the partial folders a run that was killed left behind, in every folder downloads were made in
// (the engine notes those in its own data). Folders a running program still holds are left alone.
void RemoveLeftoverPartials();

}  // namespace engine
