// Engine objects that the system receives but never looks inside.
#pragma once

#include "engine/cef_base.h"
#include "engine/cef_string.h"

class CefListValue : public virtual CefBase {};
class CefDragData : public virtual CefBase {};
class CefV8Context : public virtual CefBase {};
class CefV8Exception : public virtual CefBase {};
class CefV8StackTrace : public virtual CefBase {};
class CefDOMNode : public virtual CefBase {};
class CefResourceHandler : public virtual CefBase {};
class CefRequestContext : public virtual CefBase {};
class CefX509Certificate : public virtual CefBase {};
class CefWebPluginInfo : public virtual CefBase {};

class CefRequest : public virtual CefBase {
 public:
  virtual CefString GetURL() = 0;
};

class CefProcessMessage : public virtual CefBase {
 public:
  virtual CefString GetName() = 0;
};
