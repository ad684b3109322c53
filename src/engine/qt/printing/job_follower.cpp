#include "engine/qt/printing/job_follower.h"

#include <QThread>
#include <QTimer>
#include <cups/cups.h>
#include <mutex>
#include <set>
#include <vector>

namespace engine {

namespace {

constexpr int kAskEveryMs = 2000;
constexpr int kAnswerWithinMs = 1500;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

int GiveUp(http_t*, void*) { return 0; }

Http Connect() {
  Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kAnswerWithinMs, nullptr));
  if (http) httpSetTimeout(http.get(), kAnswerWithinMs / 1000.0, GiveUp, nullptr);
  return http;
}

QString PrinterUri(const QString& printer) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   printer.toUtf8().constData());
  return QString::fromUtf8(uri);
}

Ipp Ask(http_t* http, ipp_op_t operation, const QString& printer, int job, const std::vector<const char*>& wanted) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(printer).toUtf8().constData());
  if (job > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(wanted.size()),
                nullptr, wanted.data());
  return Ipp(cupsDoRequest(http, request, "/"));  // takes the request
}

int EnumOf(ipp_t* answer, const char* name) {
  ipp_attribute_t* attribute = answer ? ippFindAttribute(answer, name, IPP_TAG_ENUM) : nullptr;
  return attribute ? ippGetInteger(attribute, 0) : 0;
}

QStringList KeywordsOf(ipp_t* answer, const char* name) {
  QStringList words;
  ipp_attribute_t* attribute = answer ? ippFindAttribute(answer, name, IPP_TAG_KEYWORD) : nullptr;
  for (int i = 0; attribute && i < ippGetCount(attribute); ++i) words << QString::fromUtf8(ippGetString(attribute, i, nullptr));
  return words;
}

}  // namespace

struct JobFollower::Reach {
  std::mutex mutex;
  JobFollower* follower = nullptr;

  template <typename Say>
  void Tell(Say say) {
    std::lock_guard<std::mutex> lock(mutex);
    if (follower) say(*follower);
  }
};

// Lives on the follower's thread; every call to the print service is made here.
class JobFollower::Worker : public QObject {
 public:
  explicit Worker(std::shared_ptr<Reach> reach) : reach_(std::move(reach)) {
    timer_.setInterval(kAskEveryMs);
    connect(&timer_, &QTimer::timeout, this, [this] { AskAll(); });
  }

  void Add(const FollowedJob& job) {
    jobs_.push_back(Entry{job, {}});
    if (!timer_.isActive()) timer_.start();
    AskAll();
  }

 private:
  struct Entry {
    FollowedJob job;
    std::set<PrintTrouble> told;
  };

  void AskAll() {
    if (jobs_.empty()) return timer_.stop();
    Http http = Connect();
    if (!http) return;  // the service does not answer now: asked again at the next turn
    for (auto it = jobs_.begin(); it != jobs_.end();) {
      Ipp job = Ask(http.get(), IPP_OP_GET_JOB_ATTRIBUTES, it->job.printer, it->job.id, {"job-state"});
      if (!job || ippGetStatusCode(job.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // A job the service no longer knows has ended as far as anyone can tell.
        if (job && ippGetStatusCode(job.get()) == IPP_STATUS_ERROR_NOT_FOUND) {
          reach_->Tell([&](JobFollower& f) { emit f.Ended(it->job, false); });
          it = jobs_.erase(it);
          continue;
        }
        return;  // no answer in time: the rest wait for the next turn
      }
      const int state = EnumOf(job.get(), "job-state");
      Ipp printer = Ask(http.get(), IPP_OP_GET_PRINTER_ATTRIBUTES, it->job.printer, 0,
                        {"printer-state", "printer-state-reasons"});
      const std::optional<PrintTrouble> trouble =
          TroubleOf(state, EnumOf(printer.get(), "printer-state"), KeywordsOf(printer.get(), "printer-state-reasons"));
      if (trouble && it->told.insert(*trouble).second)
        reach_->Tell([&](JobFollower& f) { emit f.Troubled(it->job, *trouble); });
      if (state >= ipp_state::kJobCanceled) {
        reach_->Tell([&](JobFollower& f) { emit f.Ended(it->job, state == ipp_state::kJobCompleted); });
        it = jobs_.erase(it);
        continue;
      }
      ++it;
    }
  }

  std::shared_ptr<Reach> reach_;
  QTimer timer_{this};
  std::vector<Entry> jobs_;
};

JobFollower::JobFollower(QObject* parent)
    : QObject(parent), reach_(std::make_shared<Reach>()), thread_(new QThread), worker_(new Worker(reach_)) {
  reach_->follower = this;
  qRegisterMetaType<FollowedJob>();
  qRegisterMetaType<PrintTrouble>();
  worker_->moveToThread(thread_);
  connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_->start();
}

JobFollower::~JobFollower() {
  {
    std::lock_guard<std::mutex> lock(reach_->mutex);
    reach_->follower = nullptr;
  }
  thread_->quit();
  // A question under way ends within its time limit; the program does not wait longer than that.
  if (thread_->wait(kAnswerWithinMs + 500)) {
    delete thread_;
  } else {
    connect(thread_, &QThread::finished, thread_, &QObject::deleteLater);
  }
}

void JobFollower::Follow(const FollowedJob& job) {
  QMetaObject::invokeMethod(worker_, [worker = worker_, job] { worker->Add(job); });
}

}  // namespace engine
