// The engine's switches, as the application may add to them before the engine starts.
#pragma once

#include "engine/cef_base.h"
#include "engine/cef_string.h"

class CefCommandLine : public virtual CefBase {
 public:
  // An empty command line.
  static CefRefPtr<CefCommandLine> CreateCommandLine();

  // Replaces the switches with those of |switches|, space-separated as the engine's flags are.
  virtual void InitFromString(const CefString& switches) = 0;
  virtual CefString GetCommandLineString() = 0;
  // |name| without its leading dashes.
  virtual bool HasSwitch(const CefString& name) = 0;
  // The last value given to |name|; empty when it has none.
  virtual CefString GetSwitchValue(const CefString& name) = 0;
  virtual void AppendSwitch(const CefString& name) = 0;
  // The engine reads only the last of several feature lists (enable-features, disable-features), so a
  // feature appended to one extends the last list instead of starting another.
  virtual void AppendSwitchWithValue(const CefString& name, const CefString& value) = 0;
};
