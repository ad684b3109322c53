// Jobs handed to the print service are followed until they end, on a thread of their own: a job that
// waits because its printer has no paper, is jammed, offline or stopped, or one that failed, is reported
// once for each trouble, and every job's end is reported. The print service is asked with a connection of
// the follower's own and short time limits; one that does not answer is asked again later.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <memory>

#include "engine/core/print_trouble.h"

class QThread;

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
  // Waits a moment at most for a question to the service under way; the jobs are the service's to finish.
  ~JobFollower() override;

  void Follow(const FollowedJob& job);

 signals:
  void Troubled(const engine::FollowedJob& job, engine::PrintTrouble trouble);
  void Ended(const engine::FollowedJob& job, bool printed);

 private:
  class Worker;
  struct Reach;  // the worker's way back, cut when the follower goes
  std::shared_ptr<Reach> reach_;
  QThread* thread_;
  Worker* worker_;
};

}  // namespace engine

Q_DECLARE_METATYPE(engine::FollowedJob)
Q_DECLARE_METATYPE(engine::PrintTrouble)
