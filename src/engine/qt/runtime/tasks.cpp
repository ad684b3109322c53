#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "engine/cef_task.h"

bool CefCurrentlyOn(CefThreadId thread) {
  QCoreApplication* app = QCoreApplication::instance();
  return thread == TID_UI && app && QThread::currentThread() == app->thread();
}

bool CefPostTask(CefThreadId thread, CefRefPtr<CefTask> task) {
  QCoreApplication* app = QCoreApplication::instance();
  if (thread != TID_UI || !app || !task) return false;
  return QMetaObject::invokeMethod(app, [task] { task->Execute(); }, Qt::QueuedConnection);
}
