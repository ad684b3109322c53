// A download's partial folder goes with it, and so does the empty one the engine makes again for it a
// moment later, at the latest when the program ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "engine/qt/downloads/partial_folder.h"

namespace {

using engine::PartialFolder;
using engine::RemadeFolders;

class PartialFolderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QStandardPaths::setTestModeEnabled(true);  // the noted folders go to a test location, not the user's
    static int argc = 1;
    static char name[] = "engine_unit_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // The partial folder of a download that stopped early: removed, then made again by the engine.
  QString StoppedAndRemade(RemadeFolders& remade, bool withAFile = false) {
    std::unique_ptr<PartialFolder> partial = PartialFolder::MakeIn(QDir(base_.path()), remade);
    EXPECT_TRUE(partial);
    if (!partial) return QString();
    const QString path = QFileInfo(partial->FilePath()).absolutePath();
    partial.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir().mkpath(path));
    if (withAFile) {
      QFile file(path + QStringLiteral("/somebodys"));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    return path;
  }

  QTemporaryDir base_;
};

TEST_F(PartialFolderTest, TheFolderTheEngineMakesAgainGoesWhileTheProgramRuns) {
  RemadeFolders remade;
  const QString path = StoppedAndRemade(remade);
  QDeadlineTimer deadline(30000);
  while (QFileInfo::exists(path) && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(PartialFolderTest, TheFolderTheEngineMakesAgainGoesAtTheLatestWhenTheProgramEnds) {
  auto remade = std::make_unique<RemadeFolders>();
  const QString path = StoppedAndRemade(*remade);
  remade.reset();
  EXPECT_FALSE(QFileInfo::exists(path));
}

// Whatever is in it is somebody's.
TEST_F(PartialFolderTest, AFolderMadeAgainWithSomethingInItStays) {
  auto remade = std::make_unique<RemadeFolders>();
  const QString path = StoppedAndRemade(*remade, true);
  remade.reset();
  EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("/somebodys")));
}

}  // namespace
