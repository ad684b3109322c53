// The entry point of every process: sub-processes hand over to the engine at once.
#include "app/shell_app.h"
#include "client/startup_directory.h"
#include "shell/engine_settings.h"
#include "shell/main_window.h"

int wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int cmdShow) {
  CefMainArgs mainArgs(instance);
  CefRefPtr<ShellApp> app(new ShellApp());

  const int exitCode = CefExecuteProcess(mainArgs, app.get(), nullptr);
  if (exitCode >= 0) return exitCode;

  CaptureStartupDirectory();

  // A failed initialisation is not reported; start-up goes on.
  CefInitialize(mainArgs, EngineSettings(), app.get(), nullptr);

  RegisterFrameClass(instance);
  if (!CreateFrameWindow(instance, cmdShow)) return 0;

  CefRunMessageLoop();
  CefShutdown();
  return 0;
}
