// Serves the demo merchant site on 127.0.0.1 until stopped.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "site.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const quint16 wanted = args.size() > 1 ? static_cast<quint16>(args[1].toUInt()) : 0;
  DemoSite site;
  const qsizetype pageOption = args.indexOf(QStringLiteral("--login-page"));
  if (pageOption > 0 && pageOption + 1 < args.size()) site.SetLoginPage(args[pageOption + 1]);
  const qsizetype accountOption = args.indexOf(QStringLiteral("--account"));
  if (accountOption > 0 && accountOption + 1 < args.size()) site.SetAccount(args[accountOption + 1]);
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
