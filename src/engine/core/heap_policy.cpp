#include "engine/core/heap_policy.h"

#include <malloc.h>

#include <QByteArray>
#include <QtGlobal>

namespace engine {

namespace {
constexpr int kThreshold = 128 * 1024;  // the C library's own starting value for both
}  // namespace

void ReturnFreedHeapPromptly() {
  const QByteArray tunables = qgetenv("GLIBC_TUNABLES");
  if (qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_") || qEnvironmentVariableIsSet("MALLOC_TRIM_THRESHOLD_") ||
      tunables.contains("malloc.mmap_threshold") || tunables.contains("malloc.trim_threshold"))
    return;
  mallopt(M_MMAP_THRESHOLD, kThreshold);
  mallopt(M_TRIM_THRESHOLD, kThreshold);
}

}  // namespace engine
