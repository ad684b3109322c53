#include "engine/qt/runtime/process_layout.h"

#include "engine/cef_command_line.h"

namespace engine {

void ChooseProcessLayout(CefCommandLine& switches, bool sandboxOff) {
  const bool zygoteNamed = switches.GetCommandLineString().ToString().find("zygote") != std::string::npos;
  if (sandboxOff && !zygoteNamed) switches.AppendSwitch("no-zygote");
  // A page that may go into any process (a popup's page before it adopts its window) then joins a running
  // one instead of launching its own. This engine does not keep sites apart: a popup on another site
  // shares its opener's renderer with or without the limit (measured). Two, not one: the copies a batch of
  // labels prints are made in a renderer beside the merchant's pages, which exits with all it held once
  // the batch is done (a minute after 200 labels the merchant's renderer held 169 MiB with one renderer,
  // 88 with two, 21 before); a long day of pages and popups keeps to one renderer either way (measured).
  if (!switches.HasSwitch("renderer-process-limit")) switches.AppendSwitchWithValue("renderer-process-limit", "2");
}

}  // namespace engine
