// Work posted to a named engine thread.
#pragma once

#include <functional>

#include "engine/cef_base.h"
#include "engine/cef_types.h"

class CefTask : public virtual CefBase {
 public:
  virtual void Execute() = 0;
};

bool CefCurrentlyOn(CefThreadId thread);
bool CefPostTask(CefThreadId thread, CefRefPtr<CefTask> task);

// A task that runs a closure; the closure owns the references it needs.
CefRefPtr<CefTask> CefCreateClosureTask(std::function<void()> closure);
