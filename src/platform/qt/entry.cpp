// The process entry: hands the arguments to the program as its module.
#include "platform/qt/platform_window.h"
#include "platform/win_api.h"

int main(int argc, char** argv) {
  PlatformModule module{argc, argv};
  return wWinMain(&module, nullptr, nullptr, SW_SHOWDEFAULT);
}
