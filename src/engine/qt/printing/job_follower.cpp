/*
 * Asks the print service over IPP, every two seconds, about the jobs held in jobs_, and tells of
 * their troubles and their end. Follow puts a job in the map and starts the timer; AskAll hands a
 * copy of the jobs to errands_, whose work asks about each job and its printer and brings back
 * Reports. Take then goes through those, emits Troubled and Ended and erases what has ended. The
 * timer stops itself once no job is left.
 */
#include "engine/qt/printing/job_follower.h"

#include <QApplication>
#include <QLocale>
#include <cups/cups.h>
#include <memory>
#include <optional>
#include <vector>

#include "engine/qt/dialogs/notice.h"
#include "engine/qt/printing/service_line.h"

namespace engine {

namespace {

// A question may stay out longer than one turn lasts, 3000 ms against 2000; AskAll lets such a
// turn pass because asking_ is still set.
constexpr int kAskEveryMs = 2000;
constexpr int kAnswerWithinMs = 3000;

struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// The coding flag escapes characters that a URI can't hold: a queue called "Front Desk" gives
// /printers/Front%20Desk.
QByteArray PrinterUri(const QString& printer) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   printer.toUtf8().constData());
  return QByteArray(uri);
}

// With |job| 0 no job-id is sent, so the same request serves for asking about a printer. The
// result is null when no answer came, which EnumOf and KeywordsOf accept.
Ipp Ask(http_t* http, ipp_op_t operation, const QString& printer, int job, const std::vector<const char*>& wanted) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(printer).constData());
  if (job > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", static_cast<int>(wanted.size()),
                nullptr, wanted.data());
  return Ipp(cupsDoRequest(http, request, "/"));  // takes the request
}

// 0 stands for no answer or no such attribute; IPP's job and printer states start at 3, so it
// can't be mistaken for one.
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

// What the service said of one job: where it is, and what holds it.
struct JobFollower::Report {
  int id = 0;
  bool known = true;   // false: the service no longer has it
  int state = 0;
  std::optional<PrintTrouble> trouble;
};

// The timer is only set up here; Follow starts it with the first job.
JobFollower::JobFollower(QObject* parent) : QObject(parent) {
  turn_.setInterval(kAskEveryMs);
  connect(&turn_, &QTimer::timeout, this, &JobFollower::AskAll);
}

void JobFollower::Follow(const FollowedJob& job, CefRefPtr<PrintHost> asker) {
  // Following an id again replaces its entry, and with it the set of troubles already told.
  jobs_[job.id] = Followed{job, std::move(asker), {}};
  if (!turn_.isActive()) turn_.start();
  AskAll();
}

void JobFollower::AskAll() {
  if (jobs_.empty()) return turn_.stop();
  if (asking_) return;  // the last question is still out: one at a time
  asking_ = true;
  // The work gets its own copy, since jobs_ may change through Follow while the question is out.
  std::vector<FollowedJob> jobs;
  for (const auto& [id, followed] : jobs_) jobs.push_back(followed.job);
  errands_.Run<std::vector<Report>>(
      [jobs] {
        std::vector<Report> reports;
        ServiceLine line(kAnswerWithinMs);
        if (!line.http()) return reports;  // the service does not answer now: asked again at the next turn
        for (const FollowedJob& job : jobs) {
          Ipp state = Ask(line.http(), IPP_OP_GET_JOB_ATTRIBUTES, job.printer, job.id, {"job-state"});
          // Jobs without a report stay in jobs_ untouched.
          if (!state) break;  // no answer in time: the rest wait for the next turn
          if (ippGetStatusCode(state.get()) == IPP_STATUS_ERROR_NOT_FOUND) {
            reports.push_back(Report{job.id, false, 0, std::nullopt});
            continue;
          }
          line.Progressed();
          // If this one gets no answer, the trouble is judged from the job's state alone.
          Ipp printer = Ask(line.http(), IPP_OP_GET_PRINTER_ATTRIBUTES, job.printer, 0, {"printer-state", "printer-state-reasons"});
          const int jobState = EnumOf(state.get(), "job-state");
          reports.push_back(Report{job.id, true, jobState,
                                   TroubleOf(jobState, EnumOf(printer.get(), "printer-state"),
                                             KeywordsOf(printer.get(), "printer-state-reasons"))});
        }
        return reports;
      },
      [this](std::vector<Report> reports) { Take(reports); });
}

void JobFollower::Take(const std::vector<Report>& reports) {
  // Cleared even when no report came, or no later turn would ask again.
  asking_ = false;
  for (const Report& report : reports) {
    auto found = jobs_.find(report.id);
    if (found == jobs_.end()) continue;
    Followed& followed = found->second;
    // insert says whether the trouble is new for this job: out of paper reported at ten turns is
    // told once, and a jam after it is told as well.
    if (report.trouble && followed.told.insert(*report.trouble).second) {
      emit Troubled(followed.job, *report.trouble);
      if (followed.asker) {
        const QString text = PrintTroubleText(*report.trouble, followed.job.printer, followed.job.document, QLocale());
        QWidget* over = followed.asker->QuestionParent();
        QWidget* window = over ? over->window() : nullptr;
        // Whether the merchant can see the window, before the message over it takes the focus.
        const bool outOfSight = window && (window->isMinimized() || !window->isActiveWindow());
        TellOver(followed.asker, text);
        // A merchant away from the window hears of it from the taskbar, and from the desktop.
        if (window) QApplication::alert(window);
        if (outOfSight && notices_) notices_->Tell(text, window);
      }
    }
    // In IPP 7 is canceled, 8 aborted and 9 completed, so a job in state 5, processing, is
    // followed further. A job the service no longer has ends too, as not printed.
    if (!report.known || report.state >= ipp_state::kJobCanceled) {
      // Copied because erasing destroys the entry, and the signal goes out only after the job has
      // left the map.
      const FollowedJob job = followed.job;
      jobs_.erase(found);
      emit Ended(job, report.known && report.state == ipp_state::kJobCompleted);
    }
  }
}

}  // namespace engine
