// The main page printed through the standard print dialog, as it is when the person answers.
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/printing/print_job.h"
#include "engine/qt/runtime/runtime.h"

namespace engine {

void BrowserView::PrintPage() {
  // One print at a time: a second request while one runs is ignored.
  if (printing_ || !browser_ || !Printing()) return;
  printing_ = true;
  PrintJob* job = PrintJob::PrintLive(Printing(), browser_, this, nullptr);
  connect(job, &QObject::destroyed, this, [this] { printing_ = false; });
}

}  // namespace engine
