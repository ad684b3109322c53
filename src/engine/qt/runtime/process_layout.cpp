#include "engine/qt/runtime/process_layout.h"

#include "engine/cef_command_line.h"

namespace engine {

void ChooseProcessLayout(CefCommandLine& switches, bool sandboxOff) {
  const bool zygoteNamed = switches.GetCommandLineString().ToString().find("zygote") != std::string::npos;
  if (sandboxOff && !zygoteNamed) switches.AppendSwitch("no-zygote");
  // A page that may go into any process (a popup's page before it adopts its window) then joins a running
  // one instead of launching its own. This engine does not keep sites apart: a popup on another site
  // shares its opener's renderer with or without the limit (measured).
  if (!switches.HasSwitch("renderer-process-limit")) switches.AppendSwitchWithValue("renderer-process-limit", "1");
}

}  // namespace engine
