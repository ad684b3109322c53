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
std::atomic<int> returned{0};

QTimer* Quiet() {
  static QPointer<QTimer> timer;
  if (!timer && QCoreApplication::instance()) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setInterval(HeapReturn::kQuietMs);
    QObject::connect(timer, &QTimer::timeout, [] {
      if (printing > 0) return;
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
    if (QTimer* timer = Quiet()) timer->start();
  });
}

int HeapReturn::Returned() { return returned; }

}  // namespace engine
