// Jobs handed to the print service are followed until they end: a job that waits because its printer has
// no paper, is jammed, offline or stopped, or one that failed, is told to the merchant once for each
// trouble, over the window that printed it. The service is asked off the window's thread, with a
// connection of the follower's own and short time limits; one that does not answer is asked again later.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <set>

#include "engine/core/print_trouble.h"
#include "engine/qt/notifications/program_notices.h"
#include "engine/qt/printing/print_errands.h"
#include "engine/qt/printing/print_host.h"

namespace engine {

struct FollowedJob {
  QString printer;
  int id = 0;
  QString document;  // what the merchant knows the job by
};

class JobFollower : public QObject {
  Q_OBJECT

 public:
  explicit JobFollower(QObject* parent = nullptr);

  // |asker| is told of the job's troubles, over its window while it is open.
  void Follow(const FollowedJob& job, CefRefPtr<PrintHost> asker = nullptr);
  // Troubles of a job whose window is minimised or behind others are also told on the desktop by |notices|.
  void TellAlsoOn(ProgramNotices* notices) { notices_ = notices; }
  ProgramNotices* Notices() const { return notices_; }

 signals:
  void Troubled(const engine::FollowedJob& job, engine::PrintTrouble trouble);
  void Ended(const engine::FollowedJob& job, bool printed);

 private:
  struct Followed {
    FollowedJob job;
    CefRefPtr<PrintHost> asker;
    std::set<PrintTrouble> told;
  };
  struct Report;
  void AskAll();
  void Take(const std::vector<Report>& reports);

  std::map<int, Followed> jobs_;
  ProgramNotices* notices_ = nullptr;
  QTimer turn_;
  bool asking_ = false;
  PrintErrands errands_{this};  // last: its answers stop before the rest goes
};

}  // namespace engine
