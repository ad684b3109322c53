// What the engine leaves of downloads when a run of the program is killed, and who may clear it.
#pragma once

#include <QString>
#include <memory>

namespace engine {

// This run's hold on the program's data while it runs. Any number of runs hold it side by side; a run that
// finds nobody else holding it as it starts is alone, and stays the only one until it calls Share().
class RunningInstance {
 public:
  // Takes the hold in |folder|, the program's own data folder. Null when the folder takes no hold file.
  static std::unique_ptr<RunningInstance> Take(const QString& folder);
  ~RunningInstance();
  RunningInstance(const RunningInstance&) = delete;
  RunningInstance& operator=(const RunningInstance&) = delete;

  // No other run of the program held the data as this one started.
  bool Alone() const { return alone_; }
  // Lets other runs start beside this one.
  void Share();

 private:
  RunningInstance(int fd, bool alone) : fd_(fd), alone_(alone) {}
  int fd_;
  bool alone_;
};

// The engine writes a download into a hidden temporary file of its own (".org.chromium.Chromium.XXXXXX") in
// |folder| until its place is decided, and a killed run leaves it there for good. Removes those: regular
// files of this user with exactly that name, nothing else. Only while no other run can be writing them.
void RemoveEngineTemporaries(const QString& folder);

}  // namespace engine
