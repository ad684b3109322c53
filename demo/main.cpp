// Serves the demo merchant site on 127.0.0.1 until stopped.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "site.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const quint16 wanted = argc > 1 ? static_cast<quint16>(QString::fromLocal8Bit(argv[1]).toUInt()) : 0;
  DemoSite site;
  site.OnRequest([](const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
  });
  const quint16 port = site.Listen(wanted);
  if (port == 0) {
    std::fprintf(stderr, "merchant-demo: cannot listen on 127.0.0.1:%u (port taken?)\n", wanted);
    return 2;
  }
  std::fprintf(stdout, "listening on http://127.0.0.1:%u\n", port);
  std::fflush(stdout);
  return app.exec();
}
