// The print hook's halves, read once from the program's resources.
#include "engine/qt/printing/print_hook_script.h"

#include <QFile>

namespace engine {

// A resource that cannot be opened reads as an empty string, and the functions below keep their
// first read for the life of the process.
QString PrintScriptResource(const QString& name) {
  QFile file(QStringLiteral(":/engine/printing/") + name);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString PrintHookPageSource() {
  static const QString source = PrintScriptResource(QStringLiteral("print_hook_main.js"));
  return source;
}

QString PrintHookEngineSource(const QString& token, const QString& scheme, qsizetype limit, qsizetype pdfLimit) {
  static const QString source = [] {
    QString hook = PrintScriptResource(QStringLiteral("print_hook.js"));
    // Joined before any value is filled in, so placeholders inside the two parts are filled as
    // well.
    return hook.replace(QStringLiteral("/*@PARTS@*/"), PrintScriptResource(QStringLiteral("pdf_open_action.js")) +
                                                            PrintScriptResource(QStringLiteral("page_snapshot.js")));
  }();
  // replace() edits in place, so each call works on a copy and the shared text keeps its
  // placeholders.
  QString hook = source;
  // "@LIMIT@" does not match inside "@PDF_LIMIT@", where an underscore precedes LIMIT.
  return hook.replace(QStringLiteral("@TOKEN@"), token)
      .replace(QStringLiteral("@SCHEME@"), scheme)
      .replace(QStringLiteral("@LIMIT@"), QString::number(limit))
      .replace(QStringLiteral("@PDF_LIMIT@"), QString::number(pdfLimit));
}

}  // namespace engine
