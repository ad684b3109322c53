#include "engine/qt/printing/heap_return.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {

// The C heap is the process's own: one count for every print of the process. The GUI thread's only.
int printing = 0;
bool later = false;  // between the first return after the prints and the later one
std::atomic<int> returned{0};

QTimer* Quiet() {
  static QPointer<QTimer> timer;
  if (!timer && QCoreApplication::instance()) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] {
      if (printing > 0) return;
      later = !later;
      if (later) timer->start(HeapReturn::kLaterMs);
      QThreadPool::globalInstance()->start([] {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        ++returned;
      });
    });
  }
  return timer;
}

}  // namespace

HeapReturn::Hold HeapReturn::Printing() {
  ++printing;
  if (QTimer* timer = Quiet()) timer->stop();
  return Hold(nullptr, [](void*) {
    if (--printing > 0) return;
    later = false;
    if (QTimer* timer = Quiet()) timer->start(kQuietMs);
  });
}

int HeapReturn::Returned() { return returned; }

}  // namespace engine
